// The sixteen colours of a 4-bit icon (the platform's standard 16-colour palette, in its index order)
// and the characters that stand for them in pixel maps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace icongen {

struct Rgb {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

struct PaletteEntry {
    char symbol;      // the character that stands for the colour in a pixel map
    const char* name; // for error messages and the legend
    Rgb rgb;
};

inline constexpr int kPaletteSize = 16;
inline constexpr char kTransparentSymbol = '.';

const std::array<PaletteEntry, kPaletteSize>& standardPalette();

// The palette index a pixel-map character stands for; nothing for '.' and for unknown characters.
std::optional<int> paletteIndexOf(char symbol);

} // namespace icongen
