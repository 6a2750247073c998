// Decoder for Windows bitmap files (.bmp) and for bitmaps without the file header (packed DIBs, the
// images inside icon files).
//
// Accepted: the 12-byte core header, the 40-byte info header, its 52- and 56-byte extensions, the v4
// (108) and v5 (124) headers and the OS/2 2.x header (16 to 64 bytes); 1, 4, 8, 16, 24 and 32 bits per
// pixel; uncompressed, RLE8, RLE4, bit fields and alpha bit fields; rows stored bottom-up or top-down.
// Refused, each with a reason: other depths (2 bits is not a Windows bitmap depth), JPEG/PNG payloads,
// OS/2 Huffman and RLE24 data, sizes beyond the limits below, palettes or pixel data that do not fit in
// the bytes given.
#pragma once

#include "codecs/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace codecs {

// A bitmap larger than this is refused before anything is allocated: at most 16384 pixels a side and
// 64 Mi pixels in all (256 MiB as 32-bit pixels). Uncompressed data must also fit in the bytes given.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{64} * 1024 * 1024;

enum class BmpCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    Bitfields = 3,
    AlphaBitfields = 6,
};

struct BmpImage {
    int width = 0;
    int height = 0; // always positive; `topDown` tells how the rows were stored
    int bitCount = 0;
    BmpCompression compression = BmpCompression::Rgb;
    bool topDown = false;
    int headerSize = 0; // 12, 16..64, 40, 52, 56, 108 or 124

    // For bitCount <= 8: exactly 1 << bitCount entries as 0x00RRGGBB. The first `colorsInFile` came
    // from the file; the rest are black, so every index a pixel can hold names an entry. An index past
    // the file's table therefore shows black. Empty for deeper bitmaps.
    std::vector<std::uint32_t> colorTable;
    int colorsInFile = 0;

    // width * height pixels, top-down rows, 0x00RRGGBB.
    std::vector<std::uint32_t> pixels;

    // For bitCount <= 8: width * height colour-table indices, top-down rows. Pixels that an RLE delta
    // or early end leaves unset hold index 0 (and its colour in `pixels`), as in a zeroed DIB section.
    std::vector<std::uint8_t> indices;

    // width * height alpha values, top-down rows, only when the file stores an alpha channel: 32-bit
    // uncompressed data (its fourth byte, as stored, even when all are 0) or a non-zero alpha mask.
    // Empty otherwise.
    std::vector<std::uint8_t> alpha;
};

// Decodes a whole .bmp file (file header "BM" first). Never reads outside `file`.
Result<BmpImage> decodeBmp(std::span<const std::uint8_t> file);

// Reads the file and decodes it; a file that cannot be read fails with the reason.
Result<BmpImage> decodeBmpFile(const std::filesystem::path& path);

// What the colour table of a bitmap without file header holds.
enum class DibColors {
    Rgb,            // 4-byte blue, green, red, reserved entries (3-byte for the core header)
    PaletteIndices, // 2-byte indices into a logical palette; colorTable then holds those indices and
                    // each entry of `pixels` the palette index its pixel names
};

// A bitmap without the file header: `info` starts with the info header and holds the bit masks and
// colour table after it; `bits` holds the pixel rows as the header describes them.
Result<BmpImage> decodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                           DibColors colors = DibColors::Rgb);

// A packed bitmap: info header, masks and colour table, then the pixel rows directly after them.
Result<BmpImage> decodePackedDib(std::span<const std::uint8_t> packed, DibColors colors = DibColors::Rgb);

} // namespace codecs
