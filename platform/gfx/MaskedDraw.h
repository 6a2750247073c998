// Drawing an image through a mask, for icons and image lists. The mask is a surface of any format with
// the image's layout: a pixel that is not 0 is masked (the screen shows through), 0 shows the image.
#pragma once

#include "gfx/Blit.h"

#include <cstdint>

namespace gfx {

enum class MaskedArea {
    KeepDestination, // masked pixels stay as they are (transparent drawing)
    Fill,            // masked pixels take `fillValue` (drawing on a background colour)
    XorImage,        // masked pixels become destination XOR image: the icon rule (AND mask, then XOR
                     // image), where a black image pixel is transparent and others invert the screen
};

struct MaskedBlit {
    IntRect dstRect;               // destination rectangle, right and bottom exclusive
    const Bitmap* image = nullptr; // same format as the destination
    const Bitmap* mask = nullptr;  // same layout as the image; any format
    IntPoint srcPos;               // image (and mask) pixel that lands on dstRect's top-left corner
    MaskedArea masked = MaskedArea::KeepDestination;
    std::uint32_t fillValue = 0;                 // for MaskedArea::Fill, in the destination's format
    std::uint32_t imageBits = ~std::uint32_t{0}; // the image's values are taken with these bits only
};

// Clipped to the destination, `clip`, the image and the mask. Unmasked pixels take the image's value.
// Image and mask are read while the destination is written, so neither may be the destination.
BlitStatus maskedBlit(Bitmap& dst, const IntRect& clip, const MaskedBlit& op);

// The same pixel by pixel, reading the mask through its pixel accessor: the twin the row-wise form is
// tested against.
BlitStatus maskedBlitSimple(Bitmap& dst, const IntRect& clip, const MaskedBlit& op);

} // namespace gfx
