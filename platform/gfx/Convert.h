// Conversions between 32-bit colour surfaces and 8-bit palette-index surfaces.
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace gfx {

// Maps a colour 0x00RRGGBB to the palette index that shows it (the owner's palette, its matching rule).
using ColorToIndex = std::function<std::uint8_t(std::uint32_t rgb)>;

// Remembers recent answers of a colour-to-index mapping: 32768 direct-mapped entries keyed by the full
// 24-bit colour, so a hit gives exactly what the mapping would. Clear it when the palette changes.
class NearestIndexCache {
public:
    explicit NearestIndexCache(ColorToIndex nearest);

    std::uint8_t operator()(std::uint32_t rgb);
    void clear();

    static constexpr std::size_t kEntries = 32768;

private:
    struct Entry {
        std::uint32_t key; // colour, or kEmpty
        std::uint8_t index;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    ColorToIndex m_nearest;
    std::vector<Entry> m_entries;
};

// An 8-bit surface of the same size whose pixels are the indices of the source colours (the top byte of
// each source pixel is ignored). An 8-bit source is copied unchanged.
Bitmap toIndexed8(const Bitmap& src, NearestIndexCache& nearest);

// A 32-bit surface of the same size whose pixels are colors[index] (top byte cleared). A 32-bit source
// is copied unchanged.
Bitmap toRgb32(const Bitmap& src, std::span<const std::uint32_t, 256> colors);

} // namespace gfx
