// Making bitmaps: surfaces of a checked size in a given format, registered as bitmap handles.
#pragma once

#include "gdi/Surface.h"

#include <platform/Gdi.h>

namespace gdi {

// Sizes beyond these are refused before anything is allocated.
inline constexpr int kMaxBitmapSide = 32767;
inline constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

bool bitmapSizeAllowed(int width, int height);

// A new surface of that size (pixels 0), or null when the size is refused or memory runs out.
SurfacePtr makeSurface(int width, int height, SurfaceFormat format);

// Registers a bitmap over a surface; null when the table is full or memory runs out.
HBITMAP addBitmap(SurfacePtr surface, bool dibSection);

} // namespace gdi
