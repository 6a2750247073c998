#include "gdi/SourceConversion.h"

#include "gdi/ColorMapping.h"

namespace gdi {

gfx::Bitmap convertForTransfer(const DcObject& src, const gfx::IntRect& region, const DcObject& dst) {
    const Surface& from = *src.surface;
    const SurfaceFormat target = dst.surface->format;
    gfx::Bitmap out(region.width(), region.height(),
                    target == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32 : gfx::PixelFormat::Indexed8);

    if (from.format == SurfaceFormat::Mono) {
        const std::uint32_t black = deviceColor(dst, dst.state.textColor);
        const std::uint32_t white = deviceColor(dst, dst.state.bkColor);
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x)
                out.setPixel(x, y, from.pixels.pixel(region.left + x, region.top + y) ? white : black);
        return out;
    }
    if (target == SurfaceFormat::Mono) {
        const std::uint32_t background = deviceColor(src, src.state.bkColor);
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x)
                out.setPixel(x, y,
                             from.pixels.pixel(region.left + x, region.top + y) == background ? kMonoWhite
                                                                                              : kMonoBlack);
        return out;
    }
    // Colour to colour: Rgb32 <-> Indexed8 (equal formats never come here).
    for (int y = 0; y < region.height(); ++y)
        for (int x = 0; x < region.width(); ++x) {
            const std::uint32_t rgb =
                rgbOfPixel(from.format, from.pixels.pixel(region.left + x, region.top + y));
            out.setPixel(x, y, deviceImageColor(dst, rgb));
        }
    return out;
}

gfx::Bitmap convertImageForTransfer(const gfx::Bitmap& rgbImage, const gfx::IntRect& region,
                                    const DcObject& dst) {
    const SurfaceFormat target = dst.surface->format;
    gfx::Bitmap out(region.width(), region.height(),
                    target == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32 : gfx::PixelFormat::Indexed8);
    for (int y = 0; y < region.height(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(rgbImage.rowBytes(region.top + y)) + region.left;
        for (int x = 0; x < region.width(); ++x)
            out.setPixel(x, y, deviceImageColor(dst, row[x] & 0x00FFFFFF));
    }
    return out;
}

} // namespace gdi
