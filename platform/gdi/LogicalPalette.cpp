#include "gdi/LogicalPalette.h"

#include "gdi/Display.h"

namespace gdi {

PaletteObject::PaletteObject(std::vector<PALETTEENTRY> initial) : Object(kKind), entries(std::move(initial)) {
    entriesChanged();
}

std::uint32_t PaletteObject::entryRgb(std::size_t index) const {
    if (entries.empty())
        return 0;
    const PALETTEENTRY& e = index < entries.size() ? entries[index] : entries[0];
    return (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
}

UINT PaletteObject::nearestIndex(COLORREF color) const {
    return static_cast<UINT>(m_search.nearest(rgbFromColorRef(color & 0x00FFFFFF)));
}

std::uint8_t PaletteObject::deviceIndexForRgb(std::uint32_t rgb) {
    if (mapping.empty())
        return Display::instance().systemPalette().nearestStatic(rgb);
    if (!m_imageCache)
        m_imageCache = std::make_unique<gfx::NearestIndexCache>(
            [this](std::uint32_t c) { return mapping[nearestIndex(colorRefFromRgb(c))]; });
    return (*m_imageCache)(rgb);
}

void PaletteObject::entriesChanged() {
    const SystemPalette& system = Display::instance().systemPalette();
    std::vector<std::uint32_t> colors(entries.size());
    mapping.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        colors[i] = entryRgb(i);
        mapping[i] = system.nearestStatic(colors[i]);
    }
    m_search = gfx::NearestColorSearch(colors);
    if (m_imageCache)
        m_imageCache->clear();
}

bool PaletteObject::setMapping(std::vector<std::uint8_t> newMapping) {
    if (newMapping == mapping)
        return false;
    mapping = std::move(newMapping);
    if (m_imageCache)
        m_imageCache->clear();
    return true;
}

} // namespace gdi
