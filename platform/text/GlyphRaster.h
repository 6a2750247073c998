// Turns FreeType's rendered glyph slot into the engine's coverage mask.
#pragma once

#include "text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace text {

// Copies the slot's bitmap (grey, monochrome or colour, any pitch) into an 8-bit coverage mask with
// the slot's placement and whole-pixel advance. Bitmap kinds without coverage give an empty mask.
Glyph glyphFromSlot(const FT_GlyphSlotRec& slot);

} // namespace text
