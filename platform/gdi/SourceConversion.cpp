// Conversions run a row at a time with the colour rule fixed before the first pixel: a look-up of the
// system palette's colours, a comparison with one background value, or the destination palette's
// cached matching with the last colour remembered. The per-pixel form stays as the twin the row form
// is tested against.
#include "gdi/SourceConversion.h"

#include "gdi/ColorMapping.h"
#include "gdi/Display.h"
#include "gdi/LogicalPalette.h"

namespace gdi {

namespace {

gfx::Bitmap outputFor(const gfx::IntRect& region, const DcObject& dst) {
    return gfx::Bitmap(region.width(), region.height(),
                       dst.surface->format == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32
                                                                   : gfx::PixelFormat::Indexed8);
}

gfx::Bitmap convertPixelwise(const DcObject& src, const gfx::IntRect& region, const DcObject& dst) {
    const Surface& from = *src.surface;
    gfx::Bitmap out = outputFor(region, dst);

    if (from.format == SurfaceFormat::Mono) {
        const std::uint32_t black = deviceColor(dst, dst.state.textColor);
        const std::uint32_t white = deviceColor(dst, dst.state.bkColor);
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x)
                out.setPixel(x, y, from.pixels.pixel(region.left + x, region.top + y) ? white : black);
        return out;
    }
    if (dst.surface->format == SurfaceFormat::Mono) {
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

// Where converted rows go: into `out` with the region's top-left at `at`.
struct RowTarget {
    gfx::Bitmap& out;
    gfx::IntPoint at;
};

// Every pixel of the region through `convert`, with In and Out the pixel types of both surfaces.
template <typename In, typename Out, typename Convert>
void convertRows(const gfx::Bitmap& from, const gfx::IntRect& region, RowTarget target, Convert convert) {
    for (int y = 0; y < region.height(); ++y) {
        const In* in = gfx::rowOf<In>(from, region.top + y).data() + region.left;
        Out* row = gfx::rowOf<Out>(target.out, target.at.y + y).data() + target.at.x;
        for (int x = 0; x < region.width(); ++x)
            row[x] = static_cast<Out>(convert(in[x]));
    }
}

template <typename In, typename Convert>
void convertRowsTo(const gfx::Bitmap& from, const gfx::IntRect& region, RowTarget target, Convert convert) {
    if (target.out.format() == gfx::PixelFormat::Rgb32)
        convertRows<In, std::uint32_t>(from, region, target, convert);
    else
        convertRows<In, std::uint8_t>(from, region, target, convert);
}

template <typename Convert>
void convertRowsFromTo(const gfx::Bitmap& from, const gfx::IntRect& region, RowTarget target,
                       Convert convert) {
    if (from.format() == gfx::PixelFormat::Rgb32)
        convertRowsTo<std::uint32_t>(from, region, target, convert);
    else
        convertRowsTo<std::uint8_t>(from, region, target, convert);
}

void convertRowwise(const DcObject& src, const gfx::IntRect& region, const DcObject& dst, RowTarget out) {
    const Surface& from = *src.surface;
    if (from.format == SurfaceFormat::Mono) {
        const std::uint32_t black = deviceColor(dst, dst.state.textColor);
        const std::uint32_t white = deviceColor(dst, dst.state.bkColor);
        convertRowsTo<std::uint8_t>(from.pixels, region, out,
                                    [=](std::uint32_t v) { return v ? white : black; });
        return;
    }
    if (dst.surface->format == SurfaceFormat::Mono) {
        const std::uint32_t background = deviceColor(src, src.state.bkColor);
        convertRowsFromTo(from.pixels, region, out,
                          [=](std::uint32_t v) { return v == background ? kMonoWhite : kMonoBlack; });
        return;
    }
    if (from.format == SurfaceFormat::Indexed8) { // onto true colour: the system palette's colours
        const std::array<std::uint32_t, 256>& colors = Display::instance().systemPalette().colors();
        convertRows<std::uint8_t, std::uint32_t>(from.pixels, region, out,
                                                 [&](std::uint8_t v) { return colors[v] & 0x00FFFFFF; });
        return;
    }
    // True colour onto palette indices: the destination palette's matching, once per run of a colour.
    PaletteObject& palette = selectedPalette(dst);
    std::uint32_t last = ~0u;
    std::uint8_t lastIndex = 0;
    convertRows<std::uint32_t, std::uint8_t>(from.pixels, region, out, [&](std::uint32_t v) {
        const std::uint32_t rgb = v & 0x00FFFFFF;
        if (rgb != last) {
            last = rgb;
            lastIndex = palette.deviceIndexForRgb(rgb);
        }
        return lastIndex;
    });
}

} // namespace

gfx::Bitmap convertForTransfer(const DcObject& src, const gfx::IntRect& region, const DcObject& dst) {
    if (Display::instance().simplePixelPaths())
        return convertPixelwise(src, region, dst);
    gfx::Bitmap out = outputFor(region, dst);
    convertRowwise(src, region, dst, RowTarget{out, {0, 0}});
    return out;
}

void convertOntoDestination(const DcObject& src, const gfx::IntRect& region, DcObject& dst,
                            gfx::IntPoint at) {
    convertRowwise(src, region, dst, RowTarget{dst.surface->pixels, at});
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
