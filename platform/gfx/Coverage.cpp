#include "gfx/Coverage.h"

#include "gfx/Blend.h"
#include "gfx/Clip.h"

#include <algorithm>
#include <climits>
#include <optional>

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

// The clipped transfer of the mask, or nothing to draw.
std::optional<ClippedTransfer> maskTransfer(const Bitmap& dst, const IntRect& clip, IntPoint pos,
                                            const CoverageMask& mask) {
    const IntRect area{pos.x, pos.y, clampedEnd(pos.x, mask.width), clampedEnd(pos.y, mask.height)};
    return clipTransfer(area, clip, dst.bounds(), {0, 0}, {0, 0, mask.width, mask.height});
}

const std::uint8_t* coverageRow(const CoverageMask& mask, const ClippedTransfer& t, int y) {
    return mask.values.data() + static_cast<std::size_t>(y + t.dy) * static_cast<std::size_t>(mask.stride) +
           static_cast<std::size_t>(t.dst.left + t.dx);
}

} // namespace

bool blendCoverage(Bitmap& dst, const IntRect& clip, IntPoint pos, const CoverageMask& mask,
                   std::uint32_t color) {
    if (!fits(mask))
        return false;
    const auto t = maskTransfer(dst, clip, pos, mask);
    if (!t)
        return true;
    const IntRect& r = t->dst;
    const auto nWidth = static_cast<std::size_t>(r.width());
    if (dst.format() == PixelFormat::Indexed8) {
        const auto index = static_cast<std::uint8_t>(color);
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* coverage = coverageRow(mask, *t, y);
            std::uint8_t* d = dst.row8(y).data() + r.left;
            for (std::size_t x = 0; x < nWidth; ++x)
                if (coverage[x] >= 128)
                    d[x] = index;
        }
        return true;
    }
    const std::uint32_t rgb = color & 0x00FFFFFF;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* coverage = coverageRow(mask, *t, y);
        std::uint32_t* d = dst.row32(y).data() + r.left;
        for (std::size_t x = 0; x < nWidth; ++x) {
            const std::uint32_t c = coverage[x];
            if (c == 255)
                d[x] = rgb;
            else if (c != 0)
                d[x] = blendRgbLanes(rgb, d[x], c);
        }
    }
    return true;
}

bool blendCoverageSimple(Bitmap& dst, const IntRect& clip, IntPoint pos, const CoverageMask& mask,
                         std::uint32_t color) {
    if (!fits(mask))
        return false;
    const auto t = maskTransfer(dst, clip, pos, mask);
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
