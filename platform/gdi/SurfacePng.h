// Surfaces written as PNG files for the host extras that save bitmaps, contexts and windows, with the
// reason of the last failure on this thread for PlatformGetImageSaveProblem.
#pragma once

#include "gdi/Surface.h"

#include <platform/WinTypes.h>

#include <string>

namespace gdi {

// Writes the area of the surface as an RGB PNG file, replaced atomically; palette indices show as the
// system palette's colours. TRUE, or FALSE with the reason kept.
BOOL saveSurfacePng(const Surface& surface, const gfx::IntRect& area, LPCSTR path);
// A save that failed before it reached a surface (an invalid handle, say): keeps the reason, FALSE.
BOOL failImageSave(std::string reason);

} // namespace gdi
