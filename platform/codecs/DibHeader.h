// The info header of a bitmap in any of its accepted forms, read into one shape. Shared by the bitmap
// and icon decoders; not part of the codecs' interface.
#pragma once

#include "codecs/BmpDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace codecs {

struct DibHeader {
    std::uint32_t headerSize = 0;
    bool coreHeader = false; // 12-byte form: 16-bit sizes, 3-byte colour table entries
    int width = 0;
    int height = 0; // positive
    bool topDown = false;
    int bitCount = 0;
    BmpCompression compression = BmpCompression::Rgb;
    std::uint32_t colorsUsed = 0;
    // Red, green, blue and alpha masks for bit fields (also the defaults for 16 and 32 bits).
    std::array<std::uint32_t, 4> masks{};

    std::size_t tableOffset = 0;    // from the start of the header: after the header and any masks
    std::size_t tableEntrySize = 0; // 4, 3 (core header) or 2 (palette indices)
    std::size_t tableEntries = 0;   // as declared: colorsUsed, or 1 << bitCount when 0 for <= 8 bits

    std::size_t tableEnd() const { return tableOffset + tableEntries * tableEntrySize; }
    std::uint64_t stride() const { return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4; }
};

// Reads and checks the header at the start of `info` (which must hold at least the header and its
// masks): size form, dimensions against the limits, depth and compression combinations.
Result<DibHeader> parseDibHeader(std::span<const std::uint8_t> info, DibColors colors);

// Decodes the pixels of a parsed header. `table` holds the colour table entries (it may be shorter
// than declared; missing entries are black), `bits` the pixel data.
Result<BmpImage> decodeDibPixels(const DibHeader& header, std::span<const std::uint8_t> table,
                                 std::span<const std::uint8_t> bits);

} // namespace codecs
