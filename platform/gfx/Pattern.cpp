#include "gfx/Pattern.h"

namespace gfx {

std::optional<std::array<std::uint8_t, 8>> hatchBits(int style) {
    if (style < 0 || style > 5)
        return std::nullopt;
    std::array<std::uint8_t, 8> rows{};
    const auto hatch = static_cast<HatchStyle>(style);
    for (int r = 0; r < 8; ++r) {
        unsigned bits = 0;
        const bool horizontal = hatch == HatchStyle::Horizontal || hatch == HatchStyle::Cross;
        const bool vertical = hatch == HatchStyle::Vertical || hatch == HatchStyle::Cross;
        const bool forward = hatch == HatchStyle::ForwardDiagonal || hatch == HatchStyle::DiagonalCross;
        const bool backward = hatch == HatchStyle::BackwardDiagonal || hatch == HatchStyle::DiagonalCross;
        if (horizontal && r == 0)
            bits |= 0xFFu;
        if (vertical)
            bits |= 0x80u; // column 0
        if (forward)
            bits |= 0x80u >> r; // column r
        if (backward)
            bits |= 0x80u >> (7 - r); // column 7 - r
        rows[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(bits);
    }
    return rows;
}

Pattern Pattern::solid(std::uint32_t value) {
    Pattern p;
    p.pixels.fill(value);
    return p;
}

Pattern Pattern::fromBits(std::span<const std::uint8_t, 8> rows, std::uint32_t fore,
                          std::optional<std::uint32_t> back) {
    Pattern p;
    p.drawn = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool set = (rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
            const int cell = r * 8 + c;
            if (set || back) {
                p.pixels[static_cast<std::size_t>(cell)] = set ? fore : *back;
                p.drawn |= std::uint64_t{1} << cell;
            }
        }
    }
    return p;
}

std::optional<Pattern> Pattern::hatched(int style, std::uint32_t fore, std::optional<std::uint32_t> back) {
    const auto rows = hatchBits(style);
    if (!rows)
        return std::nullopt;
    return fromBits(*rows, fore, back);
}

} // namespace gfx
