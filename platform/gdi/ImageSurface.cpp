// Whole rows at a time: a true-colour surface takes the decoded colours as they are, a palette image
// on a palette display matches its colour table once instead of every pixel, and other colours are
// matched through a cache. The per-pixel form stays as the twin the row form is tested against.
#include "gdi/ImageSurface.h"

#include "gdi/BitmapFactory.h"
#include "gdi/ColorMapping.h"
#include "gdi/Display.h"
#include "gdi/Resample.h"

#include "gfx/Convert.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>

namespace gdi {

namespace {

// Pixel by pixel, each surface pixel from the image pixel that scaling by replication puts there.
void writePixelwise(Surface& surface, const codecs::BmpImage& image) {
    const std::vector<int> xs = stretchAxis(surface.width(), 0, image.width, false);
    const std::vector<int> ys = stretchAxis(surface.height(), 0, image.height, false);
    const SystemPalette& system = Display::instance().systemPalette();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const std::size_t source =
                static_cast<std::size_t>(ys[static_cast<std::size_t>(y)]) * image.width +
                static_cast<std::size_t>(xs[static_cast<std::size_t>(x)]);
            const std::uint32_t rgb = image.pixels[source];
            switch (surface.format) {
            case SurfaceFormat::Rgb32:
                surface.pixels.setPixel(x, y, rgb);
                break;
            case SurfaceFormat::Mono:
                surface.pixels.setPixel(x, y, monoFromRgb(rgb));
                break;
            case SurfaceFormat::Indexed8:
                surface.pixels.setPixel(x, y, system.nearestStatic(rgb));
                break;
            }
        }
}

// Colour-table indices of an image at its own size on a palette display.
void writeIndexRows(Surface& surface, const codecs::BmpImage& image) {
    const SystemPalette& system = Display::instance().systemPalette();
    std::array<std::uint8_t, 256> statics{};
    for (std::size_t i = 0; i < image.colorTable.size() && i < statics.size(); ++i)
        statics[i] = system.nearestStatic(image.colorTable[i]);
    const std::uint8_t* in = image.indices.data();
    std::uint8_t* out = surface.pixels.bytes().data();
    for (std::size_t i = 0; i < image.indices.size(); ++i)
        out[i] = statics[in[i]];
}

// Colours (0x00RRGGBB, rows of the surface's width) into the surface.
void writeColorRows(Surface& surface, const std::uint32_t* colors) {
    const std::size_t count = static_cast<std::size_t>(surface.width()) * surface.height();
    std::uint8_t* out = surface.pixels.bytes().data();
    switch (surface.format) {
    case SurfaceFormat::Rgb32:
        std::memcpy(out, colors, count * sizeof *colors);
        return;
    case SurfaceFormat::Mono:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(monoFromRgb(colors[i]));
        return;
    case SurfaceFormat::Indexed8:
        break;
    }
    const SystemPalette& system = Display::instance().systemPalette();
    gfx::NearestIndexCache nearest([&system](std::uint32_t rgb) { return system.nearestStatic(rgb); });
    std::uint32_t last = ~0u;
    std::uint8_t lastIndex = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (colors[i] != last) {
            last = colors[i];
            lastIndex = nearest(last);
        }
        out[i] = lastIndex;
    }
}

} // namespace

SurfacePtr surfaceFromImage(codecs::BmpImage&& image, int width, int height, SurfaceFormat format) {
    const bool scaled = width != image.width || height != image.height;
    const bool simple = Display::instance().simplePixelPaths();
    if (!scaled && !simple && format == SurfaceFormat::Rgb32 && bitmapSizeAllowed(width, height)) {
        try {
            return std::make_shared<Surface>(gfx::Bitmap(width, height, std::move(image.pixels)), format);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    SurfacePtr surface = makeSurface(width, height, format);
    if (!surface)
        return nullptr;
    if (simple) {
        writePixelwise(*surface, image);
        return surface;
    }
    if (!scaled && format == SurfaceFormat::Indexed8 && !image.indices.empty()) {
        writeIndexRows(*surface, image);
        return surface;
    }
    // The decoded pixels are scaled where they are: a huge picture is never held twice.
    std::optional<gfx::Bitmap> scaledColors;
    if (scaled)
        scaledColors =
            scaleNearest(gfx::Bitmap(image.width, image.height, std::move(image.pixels)), width, height);
    writeColorRows(*surface, scaled ? reinterpret_cast<const std::uint32_t*>(scaledColors->bytes().data())
                                    : image.pixels.data());
    return surface;
}

} // namespace gdi
