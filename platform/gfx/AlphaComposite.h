// Per-pixel-alpha drawing of 32-bit images (icons with an alpha channel) over a surface.
#pragma once

#include "gfx/Blit.h"
#include "gfx/Convert.h"

namespace gfx {

struct AlphaBlit {
    IntRect dstRect;               // destination rectangle, right and bottom exclusive
    const Bitmap* image = nullptr; // Rgb32 layout holding 0xAARRGGBB with straight (not premultiplied) alpha
    IntPoint srcPos;               // image pixel that lands on dstRect's top-left corner
};

// Clipped to the destination, `clip` and the image. On a 32-bit destination each channel becomes
// (image * a + dst * (255 - a)) / 255, rounded to nearest. On an 8-bit destination a pixel with
// alpha >= 128 takes toIndex(colour) and others stay; `toIndex` is required there and unused otherwise.
BlitStatus alphaComposite(Bitmap& dst, const IntRect& clip, const AlphaBlit& op,
                          const ColorToIndex& toIndex = {});

} // namespace gfx
