// A decoded bitmap file as the pixels of a bitmap object: its colours in the surface's format (true
// colour as they are, black or white on monochrome bitmaps, the nearest static colour on a palette
// display's device bitmaps), scaled by pixel replication when another size is asked.
#pragma once

#include "gdi/Surface.h"

#include "codecs/BmpDecoder.h"

namespace gdi {

// Null when the size is refused or memory runs out. A true-colour surface of the image's own size
// takes over the decoded pixels.
SurfacePtr surfaceFromImage(codecs::BmpImage&& image, int width, int height, SurfaceFormat format);

} // namespace gdi
