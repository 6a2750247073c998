#include "AreaAverage.h"

#include <algorithm>
#include <vector>

namespace livemimic {
namespace {

// Along one axis: target pixel t covers [t * n, (t + 1) * n) of the source, whose pixel s covers
// [s * m, (s + 1) * m), n source and m target pixels in all. The overlaps are whole numbers and add
// up to n for every target pixel.
struct Share {
    int source;
    std::uint32_t weight;
};

std::vector<std::vector<Share>> shares(int n, int m) {
    std::vector<std::vector<Share>> result(static_cast<std::size_t>(m));
    for (int t = 0; t < m; ++t) {
        const long long from = static_cast<long long>(t) * n;
        const long long to = from + n;
        for (long long s = from / m; s < n && s * m < to; ++s) {
            const long long overlap = std::min(to, (s + 1) * m) - std::max(from, s * m);
            if (overlap > 0)
                result[static_cast<std::size_t>(t)].push_back(
                    {static_cast<int>(s), static_cast<std::uint32_t>(overlap)});
        }
    }
    return result;
}

} // namespace

void averageDown(const PixelView& source, const PixelView& target) {
    if (target.width <= 0 || target.height <= 0 || source.width < target.width ||
        source.height < target.height)
        return;
    const auto columns = shares(source.width, target.width);
    const auto rows = shares(source.height, target.height);
    // Per target row: the channel sums of its target pixels, weighted by the rows and the columns.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(target.width) * 4);
    const std::uint64_t whole =
        static_cast<std::uint64_t>(source.width) * static_cast<std::uint64_t>(source.height);
    for (int ty = 0; ty < target.height; ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        for (const Share& row : rows[static_cast<std::size_t>(ty)]) {
            const std::uint32_t* line =
                source.pixels + static_cast<std::ptrdiff_t>(row.source) * source.stride;
            for (int tx = 0; tx < target.width; ++tx) {
                std::uint64_t channel[4] = {};
                for (const Share& column : columns[static_cast<std::size_t>(tx)]) {
                    const std::uint32_t pixel = line[column.source];
                    for (int c = 0; c < 4; ++c)
                        channel[c] += ((pixel >> (8 * c)) & 0xFF) * column.weight;
                }
                for (int c = 0; c < 4; ++c)
                    sums[static_cast<std::size_t>(tx) * 4 + c] += channel[c] * row.weight;
            }
        }
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.stride;
        for (int tx = 0; tx < target.width; ++tx) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<std::uint32_t>((sums[static_cast<std::size_t>(tx) * 4 + c] + whole / 2) /
                                                    whole)
                         << (8 * c);
            out[tx] = pixel;
        }
    }
}

} // namespace livemimic
