#include "gfx/Coverage.h"

#include "gfx/Blend.h"
#include "gfx/Clip.h"

#include <algorithm>
#include <climits>

namespace gfx {

namespace {

bool fits(const CoverageMask& mask) {
    if (mask.width < 0 || mask.height < 0 || mask.stride < mask.width)
        return false;
    if (mask.width == 0 || mask.height == 0)
        return true;
    const std::int64_t needed = std::int64_t{mask.height - 1} * mask.stride + mask.width;
    return needed <= static_cast<std::int64_t>(mask.values.size());
}

int clampedEnd(int start, int size) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{start} + size, INT_MAX));
}

} // namespace

bool blendCoverage(Bitmap& dst, const IntRect& clip, IntPoint pos, const CoverageMask& mask,
                   std::uint32_t color) {
    if (!fits(mask))
        return false;
    const IntRect area{pos.x, pos.y, clampedEnd(pos.x, mask.width), clampedEnd(pos.y, mask.height)};
    const auto t = clipTransfer(area, clip, dst.bounds(), {0, 0}, {0, 0, mask.width, mask.height});
    if (!t)
        return true;
    const IntRect& r = t->dst;
    const bool indexed = dst.format() == PixelFormat::Indexed8;
    const std::uint32_t rgb = color & 0x00FFFFFF;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* coverage = mask.values.data() + static_cast<std::size_t>(y + t->dy) * mask.stride;
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t c = coverage[x + t->dx];
            const auto dx = static_cast<std::size_t>(x);
            if (indexed) {
                if (c >= 128)
                    dst.row8(y)[dx] = static_cast<std::uint8_t>(color);
            } else if (c == 255) {
                dst.row32(y)[dx] = rgb;
            } else if (c != 0) {
                std::uint32_t& d = dst.row32(y)[dx];
                d = blendRgb(rgb, d, c);
            }
        }
    }
    return true;
}

} // namespace gfx
