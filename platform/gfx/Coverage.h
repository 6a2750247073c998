// Drawing 8-bit coverage masks (rasterised glyphs) in one colour.
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <span>

namespace gfx {

struct CoverageMask {
    std::span<const std::uint8_t> values; // row-major, `stride` bytes a row, 0 = none .. 255 = full
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Draws the mask with its top-left at `pos`, clipped to the destination and `clip`. On a 32-bit
// surface `color` (0x00RRGGBB) is blended linearly: channel = (color * c + dst * (255 - c)) / 255,
// rounded to nearest. On an 8-bit surface `color` is an index, set where coverage >= 128.
// Returns false, drawing nothing, when the mask's sizes do not fit its values.
bool blendCoverage(Bitmap& dst, const IntRect& clip, IntPoint pos, const CoverageMask& mask,
                   std::uint32_t color);

// The same pixel by pixel, looking up the surface's format and row for each: the twin the row-wise
// form is tested against.
bool blendCoverageSimple(Bitmap& dst, const IntRect& clip, IntPoint pos, const CoverageMask& mask,
                         std::uint32_t color);

} // namespace gfx
