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

// The same result for all three channels at once: each channel in a 16-bit lane of a 64-bit word,
// where the weighted sum (at most 255 * 255 + 127) cannot carry into the next lane, divided by 255 as
// (x + (x >> 8) + 1) >> 8, which equals x / 255 for every x below 65535.
constexpr std::uint32_t blendRgbLanes(std::uint32_t fore, std::uint32_t back, std::uint32_t weight) {
    constexpr std::uint64_t kLow = 0x000000FF00FF00FFull;
    const auto lanes = [](std::uint32_t rgb) {
        return (std::uint64_t{rgb & 0xFF0000} << 16) | (std::uint64_t{rgb & 0xFF00} << 8) | (rgb & 0xFF);
    };
    const std::uint64_t x = lanes(fore) * weight + lanes(back) * (255 - weight) + 0x0000007F007F007Full;
    const std::uint64_t q = ((x + ((x >> 8) & kLow) + 0x0000000100010001ull) >> 8) & kLow;
    return static_cast<std::uint32_t>(((q >> 16) & 0xFF0000) | ((q >> 8) & 0xFF00) | (q & 0xFF));
}

} // namespace gfx
