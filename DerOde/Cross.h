// The cross over a crossed-out parameter view or an invalid view: both diagonals of its rectangle in
// a wide pen.
#pragma once

#include <platform/Geometry.h>

class CDC;

// Draws the diagonals of rc from corner to corner.
void DrawCross(CDC* pDC, const CRect& rc);
// Everything the cross of rc can cover: the pen's squares reach half its width before the corners and
// the rest of it past them.
CRect CrossArea(const CRect& rc);
