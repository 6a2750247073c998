// The pixels a device context draws on: a bitmap's, the screen's or a window's. Shared between the
// object that owns them and every context that draws on them.
#pragma once

#include "gfx/Bitmap.h"

#include <memory>

namespace gdi {

enum class SurfaceFormat {
    Rgb32,    // 0x00RRGGBB per pixel: true-colour displays and DIB sections
    Indexed8, // system-palette indices: palette displays and their compatible bitmaps
    Mono,     // monochrome bitmaps, stored one byte a pixel: 0x00 black (bit 0), 0xFF white (bit 1)
};

struct Surface {
    Surface(int width, int height, SurfaceFormat format)
        : pixels(width, height,
                 format == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32 : gfx::PixelFormat::Indexed8),
          format(format) {}
    // Over pixels made elsewhere (their format must suit: 32-bit for Rgb32, 8-bit otherwise).
    Surface(gfx::Bitmap pixels, SurfaceFormat format) : pixels(std::move(pixels)), format(format) {}

    gfx::Bitmap pixels;
    SurfaceFormat format;

    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    int bitsPerPixel() const {
        return format == SurfaceFormat::Rgb32 ? 32 : format == SurfaceFormat::Indexed8 ? 8 : 1;
    }
};

using SurfacePtr = std::shared_ptr<Surface>;

inline constexpr std::uint32_t kMonoBlack = 0x00;
inline constexpr std::uint32_t kMonoWhite = 0xFF;

} // namespace gdi
