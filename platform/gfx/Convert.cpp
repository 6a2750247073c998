#include "gfx/Convert.h"

#include <algorithm>
#include <utility>

namespace gfx {

NearestIndexCache::NearestIndexCache(ColorToIndex nearest)
    : m_nearest(std::move(nearest)), m_entries(kEntries, Entry{kEmpty, 0}) {}

std::uint8_t NearestIndexCache::operator()(std::uint32_t rgb) {
    rgb &= 0x00FFFFFF;
    // Fibonacci hashing spreads neighbouring colours over the table.
    Entry& entry = m_entries[(rgb * 2654435761u) >> 17];
    if (entry.key != rgb) {
        entry.key = rgb;
        entry.index = m_nearest ? m_nearest(rgb) : 0;
    }
    return entry.index;
}

void NearestIndexCache::clear() {
    std::fill(m_entries.begin(), m_entries.end(), Entry{kEmpty, 0});
}

Bitmap toIndexed8(const Bitmap& src, NearestIndexCache& nearest) {
    if (src.format() == PixelFormat::Indexed8)
        return src;
    Bitmap out(src.width(), src.height(), PixelFormat::Indexed8);
    for (int y = 0; y < src.height(); ++y) {
        const std::span<const std::uint32_t> in = src.row32(y);
        const std::span<std::uint8_t> row = out.row8(y);
        // Runs of one colour are common in drawings; they skip the cache.
        std::uint32_t last = ~0u;
        std::uint8_t lastIndex = 0;
        for (std::size_t x = 0; x < in.size(); ++x) {
            const std::uint32_t rgb = in[x] & 0x00FFFFFF;
            if (rgb != last) {
                last = rgb;
                lastIndex = nearest(rgb);
            }
            row[x] = lastIndex;
        }
    }
    return out;
}

Bitmap toRgb32(const Bitmap& src, std::span<const std::uint32_t, 256> colors) {
    if (src.format() == PixelFormat::Rgb32)
        return src;
    Bitmap out(src.width(), src.height(), PixelFormat::Rgb32);
    for (int y = 0; y < src.height(); ++y) {
        const std::span<const std::uint8_t> in = src.row8(y);
        const std::span<std::uint32_t> row = out.row32(y);
        for (std::size_t x = 0; x < in.size(); ++x)
            row[x] = colors[in[x]] & 0x00FFFFFF;
    }
    return out;
}

} // namespace gfx
