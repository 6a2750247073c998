// Linear blending of 0x00RRGGBB colours by an 8-bit weight, shared by alpha images and glyph coverage.
#pragma once

#include <cstdint>

namespace gfx {

// Each channel becomes (fore * weight + back * (255 - weight)) / 255, rounded to nearest.
constexpr std::uint32_t blendRgb(std::uint32_t fore, std::uint32_t back, std::uint32_t weight) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t f = (fore >> shift) & 0xFF;
        const std::uint32_t b = (back >> shift) & 0xFF;
        result |= ((f * weight + b * (255 - weight) + 127) / 255) << shift;
    }
    return result;
}

} // namespace gfx
