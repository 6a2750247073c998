// Scaling by pixel replication and deletion (nearest neighbour), for stretched transfers and for fitting
// icons to a size.
#pragma once

#include "gfx/Bitmap.h"

#include <vector>

namespace gdi {

// A rectangle of a stretched transfer: a negative extent runs back from the start pixel itself, so
// (width - 1, -width) covers 0 .. width - 1, mirrored.
gfx::IntRect stretchRect(int x, int y, int w, int h);

// For each of `dstLength` destination pixels, the source coordinate it shows: the source span starts at
// `srcStart` and is `srcLength` long (a mirrored axis walks it backwards). Destination pixel i reads
// srcStart + floor(i * srcLength / dstLength), counted from the far end when mirrored.
std::vector<int> stretchAxis(int dstLength, int srcStart, int srcLength, bool mirrored);

// A copy of `src` scaled to width x height (same format).
gfx::Bitmap scaleNearest(const gfx::Bitmap& src, int width, int height);

} // namespace gdi
