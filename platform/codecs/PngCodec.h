// PNG reading and writing through libpng.
#pragma once

#include "codecs/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace codecs {

struct PngImage {
    int width = 0;
    int height = 0;
    // width * height pixels, top-down rows, 0xAARRGGBB (alpha 255 where the file has no alpha). Every
    // colour type and bit depth is converted: palettes expanded, grey widened, 16 bits reduced to 8,
    // tRNS turned into alpha.
    std::vector<std::uint32_t> pixels;
    bool hasAlpha = false; // the file carries alpha (an alpha channel or tRNS)
};

// True when `bytes` starts with the PNG signature.
bool isPng(std::span<const std::uint8_t> bytes);

// Decodes a PNG held in memory. Refuses images larger than the bitmap limits (kMaxBitmapSide,
// kMaxBitmapPixels in BmpDecoder.h) and reports libpng's own message for corrupt data.
Result<PngImage> decodePng(std::span<const std::uint8_t> bytes);

// How hard the encoder works, for hosts that trade size for speed (libpng's and zlib's defaults unless
// set): the row filter and zlib's level (0..9) and strategy.
enum class PngRowFilter { Default, None, Sub, Up, Average, Paeth, Adaptive };
enum class PngStrategy { Default, Filtered, HuffmanOnly, Rle };
struct PngSettings {
    PngRowFilter filter = PngRowFilter::Default;
    int level = -1; // -1: zlib's default (6)
    PngStrategy strategy = PngStrategy::Default;
};

// A 32-bit surface to encode: pixels 0x00RRGGBB (or 0xAARRGGBB when `withAlpha`), `stride` pixels from
// one row's start to the next (at least width), top-down rows.
struct PngSource {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;
    std::size_t stride = 0;
    bool withAlpha = false; // write RGBA from the top byte; otherwise RGB, ignoring the top byte
    PngSettings settings;
};

// Encodes to PNG bytes.
Result<std::vector<std::uint8_t>> encodePng(const PngSource& source);

// Writes a PNG file atomically: the data goes to a temporary file in the same directory, which then
// replaces `path`. On any failure `path` is untouched and the temporary file is removed.
Status writePngFile(const std::filesystem::path& path, const PngSource& source);

} // namespace codecs
