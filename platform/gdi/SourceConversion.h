// Reading one context's pixels for a transfer into another context of a different format, with the
// platform's rules: a colour source on a monochrome destination gives white where the source shows
// the source context's background colour and black elsewhere; a monochrome source on a colour
// destination gives the destination's text colour for black and its background colour for white;
// colour sources match their colours to the destination (its selected palette on a palette display).
#pragma once

#include "gdi/DeviceContext.h"

namespace gdi {

// `region` of the source context's surface (surface coordinates, inside it) as a surface of the
// destination's format.
gfx::Bitmap convertForTransfer(const DcObject& src, const gfx::IntRect& region, const DcObject& dst);

// The same written straight onto the destination's surface with the region's top-left at `at` (the
// region placed there must lie inside the surface): a copy (SRCCOPY) without a bitmap in between.
void convertOntoDestination(const DcObject& src, const gfx::IntRect& region, DcObject& dst, gfx::IntPoint at);

// The same for an image of colours (0x00RRGGBB, e.g. a decoded DIB), placed on the destination.
gfx::Bitmap convertImageForTransfer(const gfx::Bitmap& rgbImage, const gfx::IntRect& region,
                                    const DcObject& dst);

} // namespace gdi
