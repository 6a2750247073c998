// Ternary raster operations: how a pattern (brush) P, a source S and the destination D combine.
// A 32-bit operation code carries its truth table in bits 16..23: the result bit for the inputs
// P, S, D is bit (P << 2 | S << 1 | D) of that byte, so P = 0xF0, S = 0xCC and D = 0xAA as tables.
// The low word is the encoding for display drivers and does not change the result. The table applies
// bit by bit to whole pixel values: colour values on a 32-bit surface, palette indices on an 8-bit one.
#pragma once

#include <cstdint>
#include <span>

namespace gfx {

constexpr std::uint8_t ropTable(std::uint32_t ropCode) {
    return static_cast<std::uint8_t>(ropCode >> 16);
}

// Whether the result depends on that input for some combination of the other two.
constexpr bool ropUsesPattern(std::uint8_t table) {
    return (table >> 4) != (table & 0x0F);
}
constexpr bool ropUsesSource(std::uint8_t table) {
    return ((table & 0xCC) >> 2) != (table & 0x33);
}
constexpr bool ropUsesDestination(std::uint8_t table) {
    return ((table & 0xAA) >> 1) != (table & 0x55);
}

// Truth tables of the operations that have fast paths (the named codes of the platform).
namespace rop {
inline constexpr std::uint8_t Blackness = 0x00;   // 0
inline constexpr std::uint8_t NotSrcErase = 0x11; // ~(S | D)
inline constexpr std::uint8_t NotSrcCopy = 0x33;  // ~S
inline constexpr std::uint8_t SrcErase = 0x44;    // S & ~D
inline constexpr std::uint8_t DstInvert = 0x55;   // ~D
inline constexpr std::uint8_t PatInvert = 0x5A;   // P ^ D
inline constexpr std::uint8_t SrcInvert = 0x66;   // S ^ D
inline constexpr std::uint8_t SrcAnd = 0x88;      // S & D
inline constexpr std::uint8_t MergePaint = 0xBB;  // ~S | D
inline constexpr std::uint8_t MergeCopy = 0xC0;   // P & S
inline constexpr std::uint8_t SrcCopy = 0xCC;     // S
inline constexpr std::uint8_t SrcPaint = 0xEE;    // S | D
inline constexpr std::uint8_t PatCopy = 0xF0;     // P
inline constexpr std::uint8_t PatPaint = 0xFB;    // P | ~S | D
inline constexpr std::uint8_t Whiteness = 0xFF;   // all ones
inline constexpr std::uint8_t Nop = 0xAA;         // D
} // namespace rop

// Binary mixes of a pen with the destination (the platform's R2_* codes 1..16) as ternary tables that
// ignore the source: the mix code minus 1 is the truth table over (P << 1 | D). Codes outside 1..16
// give the copy mix (13, the pen itself).
constexpr std::uint8_t ropTableFromMix(int mix) {
    if (mix < 1 || mix > 16)
        mix = 13;
    const unsigned binary = static_cast<unsigned>(mix - 1);
    unsigned table = 0;
    for (unsigned i = 0; i < 8; ++i)
        if ((binary >> (((i >> 2) << 1) | (i & 1))) & 1)
            table |= 1u << i;
    return static_cast<std::uint8_t>(table);
}

// The result for one set of inputs straight from the truth table (the reference every fast path is
// tested against). Bits above the pixel value's width are the caller's to mask.
std::uint32_t evalRopGeneric(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// The same result with a direct expression for the common tables.
std::uint32_t evalRop(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// The pattern as seen by one row: eight pixel values (the row of an 8x8 brush), the brush column of the
// row's first pixel, and which columns the brush draws (bit c for column c; a hatched brush on a
// transparent background leaves its background columns alone).
struct RopRowPattern {
    std::span<const std::uint32_t, 8> pixels;
    int firstColumn = 0; // 0..7
    std::uint8_t drawn = 0xFF;
};

// One row of a raster operation: dst[i] = rop(P, src[i], dst[i]) where P is the brush pixel of column
// (firstColumn + i) & 7. `src` may be empty when the table does not use the source (then S reads as 0)
// and otherwise holds dst.size() values; `pattern` may be null when the table does not use it (then P
// reads as 0). 32-bit values come with a clear top byte (0x00RRGGBB) and results keep it clear. Source
// and destination must not overlap unless they are the same span.
void ropRow(std::uint8_t table, std::span<std::uint32_t> dst, std::span<const std::uint32_t> src,
            const RopRowPattern* pattern);
void ropRow(std::uint8_t table, std::span<std::uint8_t> dst, std::span<const std::uint8_t> src,
            const RopRowPattern* pattern);

// Per-pixel twins of ropRow through evalRopGeneric, for the differential tests.
void ropRowGeneric(std::uint8_t table, std::span<std::uint32_t> dst, std::span<const std::uint32_t> src,
                   const RopRowPattern* pattern);
void ropRowGeneric(std::uint8_t table, std::span<std::uint8_t> dst, std::span<const std::uint8_t> src,
                   const RopRowPattern* pattern);

} // namespace gfx
