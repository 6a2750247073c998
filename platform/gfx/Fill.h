// Rectangle fills: solid, with a brush pattern, and frames.
#pragma once

#include "gfx/Bitmap.h"
#include "gfx/Pattern.h"

#include <array>
#include <cstdint>

namespace gfx {

// Every pixel of `rect` (right and bottom exclusive) inside the surface and `clip` takes `value`.
void fillRect(Bitmap& dst, const IntRect& clip, const IntRect& rect, std::uint32_t value);

// The same with the brush's cells (pattern copy); undrawn cells leave their pixels alone.
void fillPattern(Bitmap& dst, const IntRect& clip, const IntRect& rect, const Pattern& pattern,
                 IntPoint patternOrigin);

// A border inside `rect` drawn with the brush: bands `frameWidth` pixels wide at the left and right and
// `frameHeight` pixels high at the top and bottom, each pixel drawn once even where the bands meet or
// the rectangle is thinner than two bands. An empty rectangle or a size below 1 draws nothing.
// The four disjoint bands of such a border: top, bottom, left, right (some may be empty).
std::array<IntRect, 4> frameBands(const IntRect& rect, int frameWidth, int frameHeight);

void frameRect(Bitmap& dst, const IntRect& clip, const IntRect& rect, const Pattern& pattern,
               IntPoint patternOrigin, int frameWidth = 1, int frameHeight = 1);

} // namespace gfx
