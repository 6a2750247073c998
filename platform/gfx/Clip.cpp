#include "gfx/Clip.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace gfx {

namespace {

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

std::optional<IntRect> clipToSurface(const IntRect& dstRect, const IntRect& clip, const IntRect& dstBounds) {
    const IntRect r = dstRect.intersected(clip).intersected(dstBounds);
    if (r.empty())
        return std::nullopt;
    return r;
}

std::optional<ClippedTransfer> clipTransfer(const IntRect& dstRect, const IntRect& clip,
                                            const IntRect& dstBounds, IntPoint srcPos,
                                            const IntRect& srcBounds) {
    const std::int64_t dx = std::int64_t{srcPos.x} - dstRect.left;
    const std::int64_t dy = std::int64_t{srcPos.y} - dstRect.top;
    // The source's bounds seen from the destination. Clamping only moves edges that lie outside the int
    // range, where the destination bounds cut anyway.
    const IntRect srcInDst{clampToInt(srcBounds.left - dx), clampToInt(srcBounds.top - dy),
                           clampToInt(srcBounds.right - dx), clampToInt(srcBounds.bottom - dy)};
    const auto r = clipToSurface(dstRect.intersected(srcInDst), clip, dstBounds);
    if (!r)
        return std::nullopt;
    // Both corners now lie inside their surfaces, so the offsets fit an int.
    return ClippedTransfer{*r, static_cast<int>(dx), static_cast<int>(dy)};
}

} // namespace gfx
