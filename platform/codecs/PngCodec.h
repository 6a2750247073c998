// PNG reading and writing through libpng.
#pragma once

#include "codecs/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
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

// How encodePng filters its rows (PNG's filter types 0, 1 and 2) and how hard ISA-L's deflate works
// (its levels 0 to 3).
enum class PngRowFilter { None = 0, Sub = 1, Up = 2 };
struct PngEncoding {
    // Chosen from measurements on a frame of the sample plant (bench_png): the up filter at level 1
    // compressed best of the fast settings; level 3 takes five times as long for a file one per cent
    // smaller.
    PngRowFilter filter = PngRowFilter::Up;
    int level = 1;
};

// The settings of encodePngWithLibpng: a set of libpng's row filters (PNG_FILTER_NONE 0x08, SUB 0x10,
// UP 0x20, AVG 0x40, PAETH 0x80; with several, libpng picks one per row), the zlib level (0 to 9)
// and the zlib strategy (0 default, 1 filtered, 2 Huffman only, 3 run-length). A field of -1 leaves
// libpng's own choice: every filter, picked row by row, level 6, filtered strategy.
struct LibpngEncoding {
    int filters = -1;
    int level = -1;
    int strategy = -1;
};

// A 32-bit surface to encode: pixels 0x00RRGGBB (or 0xAARRGGBB when `withAlpha`), `stride` pixels from
// one row's start to the next (at least width), top-down rows.
struct PngSource {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;
    std::size_t stride = 0;
    bool withAlpha = false; // write RGBA from the top byte; otherwise RGB, ignoring the top byte
    PngEncoding encoding;
};

// Why the surface cannot be encoded: empty, larger than the bitmap limits, or a stride or pixels too
// short for its size. Nothing when it can.
std::optional<Error> checkPngSource(const PngSource& source);

// Encodes to PNG bytes: the rows filtered as source.encoding says and compressed by ISA-L's deflate
// into one image data chunk. Several times faster than libpng with zlib at its fastest level, for
// files of about the same size.
Result<std::vector<std::uint8_t>> encodePng(const PngSource& source);

// The same image through libpng and zlib (source.encoding is not used): the twin encodePng is tested
// against, and the reference it is measured against.
Result<std::vector<std::uint8_t>> encodePngWithLibpng(const PngSource& source,
                                                      const LibpngEncoding& encoding = {});

// Writes a PNG file atomically: the data goes to a temporary file in the same directory, which then
// replaces `path`. On any failure `path` is untouched and the temporary file is removed.
Status writePngFile(const std::filesystem::path& path, const PngSource& source);

} // namespace codecs
