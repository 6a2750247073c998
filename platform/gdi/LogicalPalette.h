// Logical palettes: their entries, and where each entry lands on the display's system palette.
#pragma once

#include "gdi/HandleTable.h"

#include "gfx/Convert.h"
#include "gfx/NearestColor.h"

#include <platform/Gdi.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

struct PaletteObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Palette;
    explicit PaletteObject(std::vector<PALETTEENTRY> entries);

    std::vector<PALETTEENTRY> entries;
    // Logical index -> system-palette index, from the last realisation (before any, the nearest static
    // colour). Used on palette displays only.
    std::vector<std::uint8_t> mapping;

    // Index of the entry nearest to a colour (0x00BBGGRR; the first of equals wins).
    UINT nearestIndex(COLORREF color) const;
    std::uint32_t entryRgb(std::size_t index) const; // 0x00RRGGBB, entry 0 for an index past the end

    // The system index that shows an image colour (0x00RRGGBB) through this palette: its nearest entry,
    // then that entry's mapping. Cached until the entries or the mapping change.
    std::uint8_t deviceIndexForRgb(std::uint32_t rgb);

    // After the entries changed: the mapping falls back to the nearest static colours.
    void entriesChanged();
    // After a realisation placed the entries; returns whether any mapping changed.
    bool setMapping(std::vector<std::uint8_t> newMapping);

private:
    gfx::NearestColorSearch m_search; // the entries' colours, rebuilt when they change
    std::unique_ptr<gfx::NearestIndexCache> m_imageCache;
};

// 0x00BBGGRR <-> 0x00RRGGBB (a colour reference against a surface pixel).
constexpr std::uint32_t rgbFromColorRef(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorRefFromRgb(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Squared distance of two 0x00RRGGBB colours.
inline int colorDistance(std::uint32_t a, std::uint32_t b) {
    const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
    const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
    const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace gdi
