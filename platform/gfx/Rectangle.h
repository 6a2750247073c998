// The parts of a filled and outlined rectangle (the platform's Rectangle call): an outline drawn with
// the pen inside the rectangle's bounds, and the interior inside the outline. Right and bottom are
// exclusive; a rectangle whose right <= left or bottom <= top draws nothing (callers normalise first).
#pragma once

#include "gfx/Bitmap.h"
#include "gfx/Line.h"

namespace gfx {

// The area the brush fills: `rect` less a band of the pen width on every side. With a null pen the
// brush fills `rect` less one pixel at the right and at the bottom, as the platform does.
IntRect rectangleInterior(const IntRect& rect, const LinePen& pen);

// The outline, clipped to the surface and `clip`. A cosmetic pen walks the border clockwise from the
// top-left corner, (left, top) -> (right-1, top) -> (right-1, bottom-1) -> (left, bottom-1) -> back,
// with its style running on around the corners; a wide pen fills bands of its width along each side.
// A null pen draws nothing.
void drawRectangleOutline(Bitmap& dst, const IntRect& clip, const IntRect& rect, const LinePen& pen,
                          const LineBackground& background, LineStyleState& style);

} // namespace gfx
