// The last step of every transfer: a raster operation on the destination with the source already in
// the destination's format and the context's brush as the pattern.
#pragma once

#include "gdi/DeviceContext.h"

namespace gdi {

// `dstRect` in surface coordinates; `src` may be null when the operation does not read a source.
BOOL runRasterOp(DcObject& dst, const gfx::IntRect& dstRect, DWORD rop, const gfx::Bitmap* src,
                 gfx::IntPoint srcPos);

} // namespace gdi
