#include "text/GlyphRaster.h"

#include <cstddef>

namespace text {

namespace {

// FreeType's pitch is the step to the next row down; with a negative pitch the rows are stored bottom
// first, so the top row is the last one in memory.
const unsigned char* rowStart(const FT_Bitmap& bitmap, unsigned y) {
    const std::ptrdiff_t pitch = bitmap.pitch;
    const std::ptrdiff_t topOffset = pitch < 0 ? -pitch * static_cast<std::ptrdiff_t>(bitmap.rows - 1) : 0;
    return bitmap.buffer + topOffset + pitch * static_cast<std::ptrdiff_t>(y);
}

std::uint8_t coverageAt(const FT_Bitmap& bitmap, const unsigned char* row, unsigned x) {
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY: {
        const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 255u;
        return static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255u / levels);
    }
    case FT_PIXEL_MODE_MONO:
        return (row[x / 8] & (0x80u >> (x % 8))) ? 255 : 0;
    case FT_PIXEL_MODE_BGRA:
        return row[x * 4 + 3];
    default:
        return 0;
    }
}

bool hasCoverage(unsigned char mode) {
    return mode == FT_PIXEL_MODE_GRAY || mode == FT_PIXEL_MODE_MONO || mode == FT_PIXEL_MODE_BGRA;
}

} // namespace

Glyph glyphFromSlot(const FT_GlyphSlotRec& slot) {
    Glyph glyph;
    glyph.advance = static_cast<int>((slot.advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot.bitmap;
    if (slot.format != FT_GLYPH_FORMAT_BITMAP || bitmap.buffer == nullptr || bitmap.rows == 0 ||
        bitmap.width == 0 || !hasCoverage(bitmap.pixel_mode)) {
        return glyph;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot.bitmap_left;
    glyph.top = slot.bitmap_top;
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    std::uint8_t* out = glyph.coverage.data();
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = rowStart(bitmap, y);
        for (unsigned x = 0; x < bitmap.width; ++x) {
            *out++ = coverageAt(bitmap, row, x);
        }
    }
    return glyph;
}

} // namespace text
