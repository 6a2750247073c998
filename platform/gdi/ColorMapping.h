// How colours reach the pixels of a context's surface, and how pixels read back as colours.
//
// Explicit RGB colours show on a palette display as the nearest static colour (the default palette);
// PALETTEINDEX colours as the realised entry of the selected logical palette; PALETTERGB colours as the
// nearest entry of that palette. Image colours (bitmap and DIB pixels) are matched against the selected
// logical palette. On a monochrome bitmap every colour becomes black or white, whichever is nearer.
#pragma once

#include "gdi/DeviceContext.h"

#include <cstdint>

namespace gdi {

struct PaletteObject;

// The selected logical palette of a context (the default palette when none valid is selected).
PaletteObject& selectedPalette(const DcObject& dc);

// The RGB (0x00RRGGBB) a colour reference means in this context, palette references resolved.
std::uint32_t resolveRgb(const DcObject& dc, COLORREF color);

// The pixel value of a solid colour (pens, brushes, text, backgrounds) on the context's surface.
std::uint32_t deviceColor(const DcObject& dc, COLORREF color);

// The pixel value of an image colour (0x00RRGGBB) on the context's surface.
std::uint32_t deviceImageColor(const DcObject& dc, std::uint32_t rgb);

// The colour (0x00BBGGRR) a pixel value of the context's surface shows.
COLORREF colorOfPixel(const DcObject& dc, std::uint32_t value);

// The RGB (0x00RRGGBB) a pixel value of a surface format shows, whatever context draws on it.
std::uint32_t rgbOfPixel(SurfaceFormat format, std::uint32_t value);

// Black or white, whichever is nearer to an RGB colour: the monochrome pixel value.
std::uint32_t monoFromRgb(std::uint32_t rgb);

} // namespace gdi
