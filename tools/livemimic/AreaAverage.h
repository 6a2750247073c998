// Scaling a picture down by area averaging: every target pixel is the mean of the source area it
// covers, parts of source pixels weighted by the part covered. Thin strokes of text turn grey instead
// of falling between the pixels that dropping pixels keeps.
#pragma once

#include <cstdint>
#include <span>

namespace livemimic {

// A picture of 32-bit pixels, four channels of 8 bits, rows of stride pixels.
struct PixelView {
    std::uint32_t* pixels;
    int width;
    int height;
    int stride;
};

// Scales source onto target, which is at most as large in both directions.
void averageDown(const PixelView& source, const PixelView& target);

} // namespace livemimic
