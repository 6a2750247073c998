// Rectangle transfers through a ternary raster operation: dst <- rop(pattern, source, dst), the core of
// the platform's BitBlt and PatBlt. Source and destination have the same pixel format; on 8-bit surfaces
// the operation applies to the index bytes, as a palette device does.
#pragma once

#include "gfx/Bitmap.h"
#include "gfx/Pattern.h"

#include <cstdint>

namespace gfx {

enum class BlitStatus {
    Done,               // drawn, or nothing to draw after clipping
    FormatMismatch,     // source (or image/mask) and destination formats differ where they must agree
    MissingSource,      // the operation reads a source and none was given
    MissingPattern,     // the operation reads a pattern and none was given
    MissingColorMapping // an 8-bit destination needs a colour-to-index mapping and none was given
};

const char* blitStatusText(BlitStatus status);

struct RopBlit {
    IntRect dstRect;                  // destination rectangle, right and bottom exclusive
    std::uint32_t rop = 0x00CC0020;   // 32-bit operation code (truth table in bits 16..23)
    const Bitmap* src = nullptr;      // read only when the operation uses the source
    IntPoint srcPos;                  // source pixel that lands on dstRect's top-left corner
    const Pattern* pattern = nullptr; // read only when the operation uses the pattern
    IntPoint patternOrigin;           // brush origin in destination coordinates
};

// Clips dstRect to the destination, `clip` and (when the operation reads it) the source, then applies the
// operation to every pixel left. Pattern cells that the brush does not draw leave their pixels alone.
// Source and destination may be the same bitmap, with overlapping rectangles: the result is as if the
// source had been read in full before anything was written.
BlitStatus ropBlit(Bitmap& dst, const IntRect& clip, const RopBlit& op);

} // namespace gfx
