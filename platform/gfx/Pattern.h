// Brushes as 8x8 patterns. A brush pixel for surface pixel (x, y) is the pattern cell
// ((x - origin.x) mod 8, (y - origin.y) mod 8): the brush origin is where cell (0, 0) lies, and the
// pattern repeats from there in every direction.
#pragma once

#include "gfx/Bitmap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

// The platform's hatch styles (HS_HORIZONTAL .. HS_DIAGCROSS).
enum class HatchStyle : int {
    Horizontal = 0,       // row 0 set
    Vertical = 1,         // column 0 set
    ForwardDiagonal = 2,  // "\": cells with column == row
    BackwardDiagonal = 3, // "/": cells with column + row == 7
    Cross = 4,            // Horizontal and Vertical together
    DiagonalCross = 5,    // both diagonals together
};

// Rows of a hatch as 8 bytes, row 0 first; bit 7 of a byte is column 0 (the order of a monochrome
// bitmap row). No value for a style outside 0..5.
std::optional<std::array<std::uint8_t, 8>> hatchBits(int style);

struct Pattern {
    // Cell values in the format of the surface drawn on (0x00RRGGBB or a palette index), row-major.
    std::array<std::uint32_t, 64> pixels{};
    // Bit (row * 8 + column) set where the brush draws; clear cells leave the destination alone.
    std::uint64_t drawn = ~std::uint64_t{0};

    std::uint32_t at(int column, int row) const { return pixels[static_cast<std::size_t>(row * 8 + column)]; }
    std::span<const std::uint32_t, 8> row(int row) const {
        return std::span<const std::uint32_t, 8>(pixels.data() + row * 8, 8);
    }
    // Drawn columns of a row, bit c for column c.
    std::uint8_t drawnRow(int row) const { return static_cast<std::uint8_t>(drawn >> (row * 8)); }
    bool opaque() const { return drawn == ~std::uint64_t{0}; }

    static Pattern solid(std::uint32_t value);
    // A two-colour pattern from monochrome rows (bit 7 = column 0): set bits take `fore`, clear bits take
    // `back`, or stay undrawn when there is no background (a transparent background mode).
    static Pattern fromBits(std::span<const std::uint8_t, 8> rows, std::uint32_t fore,
                            std::optional<std::uint32_t> back);
    // A hatch brush; no value for a style outside 0..5.
    static std::optional<Pattern> hatched(int style, std::uint32_t fore, std::optional<std::uint32_t> back);
};

// The pattern cell (0..7) of surface coordinate v for a brush origin coordinate; defined for every
// pair of ints, huge and negative ones included.
constexpr int patternCell(int v, int origin) {
    return static_cast<int>((static_cast<unsigned>(v) - static_cast<unsigned>(origin)) & 7u);
}

} // namespace gfx
