#include "gfx/Fill.h"

#include "gfx/Blit.h"
#include "gfx/Clip.h"
#include "gfx/RasterOp.h"

#include <algorithm>

namespace gfx {

void fillRect(Bitmap& dst, const IntRect& clip, const IntRect& rect, std::uint32_t value) {
    const auto r = clipToSurface(rect, clip, dst.bounds());
    if (!r)
        return;
    const auto left = static_cast<std::size_t>(r->left);
    const auto width = static_cast<std::size_t>(r->width());
    for (int y = r->top; y < r->bottom; ++y) {
        if (dst.format() == PixelFormat::Rgb32) {
            const auto row = dst.row32(y).subspan(left, width);
            std::fill(row.begin(), row.end(), value);
        } else {
            const auto row = dst.row8(y).subspan(left, width);
            std::fill(row.begin(), row.end(), static_cast<std::uint8_t>(value));
        }
    }
}

void fillPattern(Bitmap& dst, const IntRect& clip, const IntRect& rect, const Pattern& pattern,
                 IntPoint patternOrigin) {
    if (pattern.drawn == 0)
        return; // no pixel of the pattern is drawn
    RopBlit op;
    op.dstRect = rect;
    op.rop = std::uint32_t{rop::PatCopy} << 16;
    op.pattern = &pattern;
    op.patternOrigin = patternOrigin;
    ropBlit(dst, clip, op);
}

std::array<IntRect, 4> frameBands(const IntRect& rect, int frameWidth, int frameHeight) {
    if (rect.empty() || frameWidth < 1 || frameHeight < 1)
        return {};
    // Inner edges, computed in 64 bits and kept inside the rectangle, so they fit an int and thin
    // rectangles give bands that do not overlap.
    const auto inner = [](int from, int by, int limit, bool up) {
        const std::int64_t v = std::int64_t{from} + (up ? by : -std::int64_t{by});
        return static_cast<int>(up ? std::min<std::int64_t>(v, limit) : std::max<std::int64_t>(v, limit));
    };
    const int it = inner(rect.top, frameHeight, rect.bottom, true);
    const int ib = inner(rect.bottom, frameHeight, it, false);
    const int il = inner(rect.left, frameWidth, rect.right, true);
    const int ir = inner(rect.right, frameWidth, il, false);
    return {IntRect{rect.left, rect.top, rect.right, it}, IntRect{rect.left, ib, rect.right, rect.bottom},
            IntRect{rect.left, it, il, ib}, IntRect{ir, it, rect.right, ib}};
}

void frameRect(Bitmap& dst, const IntRect& clip, const IntRect& rect, const Pattern& pattern,
               IntPoint patternOrigin, int frameWidth, int frameHeight) {
    for (const IntRect& band : frameBands(rect, frameWidth, frameHeight))
        if (!band.empty())
            fillPattern(dst, clip, band, pattern, patternOrigin);
}

} // namespace gfx
