#include "gdi/ColorMapping.h"

#include "gdi/Display.h"
#include "gdi/LogicalPalette.h"
#include "gdi/StockObjects.h"

namespace gdi {

PaletteObject& selectedPalette(const DcObject& dc) {
    if (auto* palette = lookup<PaletteObject>(dc.state.palette))
        return *palette;
    return *lookup<PaletteObject>(stockObject(DEFAULT_PALETTE));
}

std::uint32_t resolveRgb(const DcObject& dc, COLORREF color) {
    const std::uint32_t kind = color >> 24;
    if (kind == 0x01) {
        const PaletteObject& palette = selectedPalette(dc);
        return palette.entryRgb(color & 0xFFFF);
    }
    return rgbFromColorRef(color & 0x00FFFFFF);
}

std::uint32_t monoFromRgb(std::uint32_t rgb) {
    const int sum = static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
    return sum > 382 ? kMonoWhite : kMonoBlack; // nearer to white than to black
}

std::uint32_t deviceColor(const DcObject& dc, COLORREF color) {
    switch (dc.surface->format) {
    case SurfaceFormat::Rgb32:
        return resolveRgb(dc, color);
    case SurfaceFormat::Mono:
        return monoFromRgb(resolveRgb(dc, color));
    case SurfaceFormat::Indexed8:
        break;
    }
    const std::uint32_t kind = color >> 24;
    PaletteObject& palette = selectedPalette(dc);
    if (kind == 0x01) {
        const std::size_t index = color & 0xFFFF;
        return index < palette.mapping.size() ? palette.mapping[index] : palette.mapping.at(0);
    }
    if (kind == 0x02) {
        const UINT index = palette.nearestIndex(color & 0x00FFFFFF);
        return palette.mapping.at(index);
    }
    return Display::instance().systemPalette().nearestStatic(rgbFromColorRef(color & 0x00FFFFFF));
}

std::uint32_t deviceImageColor(const DcObject& dc, std::uint32_t rgb) {
    switch (dc.surface->format) {
    case SurfaceFormat::Rgb32:
        return rgb & 0x00FFFFFF;
    case SurfaceFormat::Mono:
        return monoFromRgb(rgb);
    case SurfaceFormat::Indexed8:
        break;
    }
    return selectedPalette(dc).deviceIndexForRgb(rgb & 0x00FFFFFF);
}

std::uint32_t rgbOfPixel(SurfaceFormat format, std::uint32_t value) {
    switch (format) {
    case SurfaceFormat::Rgb32:
        return value & 0x00FFFFFF;
    case SurfaceFormat::Mono:
        return value ? 0xFFFFFFu : 0u;
    case SurfaceFormat::Indexed8:
        break;
    }
    return Display::instance().systemPalette().color(static_cast<int>(value));
}

COLORREF colorOfPixel(const DcObject& dc, std::uint32_t value) {
    return colorRefFromRgb(rgbOfPixel(dc.surface->format, value));
}

} // namespace gdi
