#include "gfx/Rectangle.h"

#include "gfx/Blit.h"
#include "gfx/Fill.h"
#include "gfx/RasterOp.h"

#include <algorithm>

namespace gfx {

namespace {

int penBand(const LinePen& pen) {
    return std::clamp(pen.width, 1, kMaxPenWidth);
}

} // namespace

IntRect rectangleInterior(const IntRect& rect, const LinePen& pen) {
    if (rect.empty())
        return {rect.left, rect.top, rect.left, rect.top};
    if (pen.style == PenStyle::Null)
        return {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    // The frame bands meet in the middle when the rectangle is thinner than two of them.
    const auto bands = frameBands(rect, penBand(pen), penBand(pen));
    return {bands[2].right, bands[0].bottom, bands[3].left, bands[1].top};
}

void drawRectangleOutline(Bitmap& dst, const IntRect& clip, const IntRect& rect, const LinePen& pen,
                          const LineBackground& background, LineStyleState& style) {
    if (rect.empty() || pen.style == PenStyle::Null)
        return;
    if (pen.width > 1) {
        const Pattern solid = Pattern::solid(pen.color);
        RopBlit op;
        op.rop = std::uint32_t{ropTableFromMix(pen.mix)} << 16;
        op.pattern = &solid;
        for (const IntRect& band : frameBands(rect, penBand(pen), penBand(pen))) {
            op.dstRect = band;
            ropBlit(dst, clip, op);
        }
        return;
    }
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    // A rectangle one pixel thin is one line, drawn through its last pixel so nothing is drawn twice.
    if (right == rect.left || bottom == rect.top) {
        const IntPoint end =
            bottom == rect.top ? IntPoint{rect.right, rect.top} : IntPoint{rect.left, rect.bottom};
        drawLine(dst, clip, {rect.left, rect.top}, end, pen, background, style);
        return;
    }
    const IntPoint corners[] = {
        {rect.left, rect.top}, {right, rect.top}, {right, bottom}, {rect.left, bottom}};
    for (int i = 0; i < 4; ++i)
        drawLine(dst, clip, corners[i], corners[(i + 1) % 4], pen, background, style);
}

} // namespace gfx
