#include "Palette.h"

namespace icongen {

// Dark colours in lower case, their bright twins in upper case; the greys and the two extremes
// have letters of their own.
const std::array<PaletteEntry, kPaletteSize>& standardPalette() {
    static constexpr std::array<PaletteEntry, kPaletteSize> palette{{
        {'K', "black", {0x00, 0x00, 0x00}},
        {'r', "dark red", {0x80, 0x00, 0x00}},
        {'g', "dark green", {0x00, 0x80, 0x00}},
        {'y', "dark yellow", {0x80, 0x80, 0x00}},
        {'b', "dark blue", {0x00, 0x00, 0x80}},
        {'m', "dark magenta", {0x80, 0x00, 0x80}},
        {'c', "dark cyan", {0x00, 0x80, 0x80}},
        {'L', "light grey", {0xC0, 0xC0, 0xC0}},
        {'D', "dark grey", {0x80, 0x80, 0x80}},
        {'R', "red", {0xFF, 0x00, 0x00}},
        {'G', "green", {0x00, 0xFF, 0x00}},
        {'Y', "yellow", {0xFF, 0xFF, 0x00}},
        {'B', "blue", {0x00, 0x00, 0xFF}},
        {'M', "magenta", {0xFF, 0x00, 0xFF}},
        {'C', "cyan", {0x00, 0xFF, 0xFF}},
        {'W', "white", {0xFF, 0xFF, 0xFF}},
    }};
    return palette;
}

std::optional<int> paletteIndexOf(char symbol) {
    const auto& palette = standardPalette();
    for (int i = 0; i < kPaletteSize; ++i) {
        if (palette[i].symbol == symbol) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace icongen
