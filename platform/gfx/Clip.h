// Clipping of rectangle transfers, done before any pixel is touched. Arithmetic runs in 64 bits, so
// rectangles and offsets anywhere in the int range (huge or negative) clip without overflow.
#pragma once

#include "gfx/Bitmap.h"

#include <optional>

namespace gfx {

// A transfer that lies wholly inside the destination, the clip rectangle and (when there is one) the
// source: destination pixel (x, y) reads source pixel (x + dx, y + dy).
struct ClippedTransfer {
    IntRect dst;
    int dx = 0;
    int dy = 0;
    int srcLeft() const { return dst.left + dx; }
    int srcTop() const { return dst.top + dy; }
};

// `dstRect` clipped to the destination's bounds and to `clip`. Nothing when the result is empty.
std::optional<IntRect> clipToSurface(const IntRect& dstRect, const IntRect& clip, const IntRect& dstBounds);

// `dstRect` whose top-left reads the source at `srcPos`, clipped to the destination's bounds, `clip`
// and the source's bounds (`srcBounds` in source coordinates). Nothing when the result is empty.
std::optional<ClippedTransfer> clipTransfer(const IntRect& dstRect, const IntRect& clip,
                                            const IntRect& dstBounds, IntPoint srcPos,
                                            const IntRect& srcBounds);

} // namespace gfx
