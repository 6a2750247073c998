#include "gdi/IconObject.h"

#include "gdi/ColorMapping.h"
#include "gdi/Display.h"
#include "gdi/Resample.h"

#include "gfx/AlphaComposite.h"
#include "gfx/Blit.h"
#include "gfx/MaskedDraw.h"

#include <new>
#include <optional>

namespace gdi {

IconImageData iconImageFromPixels(int width, int height, const std::vector<std::uint32_t>& argb,
                                  const std::vector<std::uint8_t>& andMask, bool hasAlpha) {
    IconImageData image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    image.color = gfx::Bitmap(width, height, gfx::PixelFormat::Rgb32);
    image.mask = gfx::Bitmap(width, height, gfx::PixelFormat::Indexed8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const std::uint32_t px = i < argb.size() ? argb[i] : 0;
            image.color.setPixel(x, y, hasAlpha ? px : (px & 0x00FFFFFF));
            image.mask.setPixel(x, y, i < andMask.size() && andMask[i] ? 0xFF : 0x00);
        }
    return image;
}

IconImageData scaledIconImage(const IconImageData& image, int width, int height) {
    if (image.width == width && image.height == height)
        return image;
    IconImageData out;
    out.width = width;
    out.height = height;
    out.hasAlpha = image.hasAlpha;
    out.color = scaleNearest(image.color, width, height);
    out.mask = scaleNearest(image.mask, width, height);
    return out;
}

HICON addIcon(IconImageData image, bool shared) {
    try {
        auto icon = std::make_unique<IconObject>(std::move(image));
        icon->shared = shared;
        return static_cast<HICON>(HandleTable::instance().add(std::move(icon)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

gfx::Bitmap imageForSurface(const DcObject& dc, const gfx::Bitmap& color) {
    gfx::Bitmap out(color.width(), color.height(),
                    dc.surface->format == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32
                                                               : gfx::PixelFormat::Indexed8);
    if (Display::instance().simplePixelPaths() || color.format() != gfx::PixelFormat::Rgb32) {
        for (int y = 0; y < color.height(); ++y)
            for (int x = 0; x < color.width(); ++x)
                out.setPixel(x, y, deviceImageColor(dc, color.pixel(x, y) & 0x00FFFFFF));
        return out;
    }
    // Row by row; on other surfaces than true colour each run of one colour is converted once.
    const auto nWidth = static_cast<std::size_t>(color.width());
    for (int y = 0; y < color.height(); ++y) {
        const std::uint32_t* in = color.row32(y).data();
        if (out.format() == gfx::PixelFormat::Rgb32) {
            std::uint32_t* row = out.row32(y).data();
            for (std::size_t x = 0; x < nWidth; ++x)
                row[x] = in[x] & 0x00FFFFFF;
            continue;
        }
        std::uint8_t* row = out.row8(y).data();
        std::uint32_t last = 0;
        std::uint8_t lastValue = static_cast<std::uint8_t>(deviceImageColor(dc, 0));
        for (std::size_t x = 0; x < nWidth; ++x) {
            const std::uint32_t rgb = in[x] & 0x00FFFFFF;
            if (rgb != last) {
                last = rgb;
                lastValue = static_cast<std::uint8_t>(deviceImageColor(dc, rgb));
            }
            row[x] = lastValue;
        }
    }
    return out;
}

bool surfaceTakesImageColors(const DcObject& dc, const gfx::Bitmap& color) {
    return dc.surface->format == SurfaceFormat::Rgb32 && color.format() == gfx::PixelFormat::Rgb32 &&
           !Display::instance().simplePixelPaths();
}

namespace {

// The mask as surface pixels: white where masked, black elsewhere (for the AND step alone).
gfx::Bitmap maskForSurface(const DcObject& dc, const gfx::Bitmap& mask) {
    const std::uint32_t white = deviceImageColor(dc, 0xFFFFFF);
    const std::uint32_t black = deviceImageColor(dc, 0x000000);
    gfx::Bitmap out(mask.width(), mask.height(),
                    dc.surface->format == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32
                                                               : gfx::PixelFormat::Indexed8);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            out.setPixel(x, y, mask.pixel(x, y) ? white : black);
    return out;
}

} // namespace

bool drawIconImage(DcObject& dc, int x, int y, const IconImageData& image, UINT flags) {
    const gfx::IntPoint at = dc.toSurface(x, y);
    const gfx::IntRect rect{at.x, at.y, at.x + image.width, at.y + image.height};
    const gfx::IntRect clip = dc.clipRect();
    const bool withImage = (flags & DI_IMAGE) != 0;
    const bool withMask = (flags & DI_MASK) != 0;
    if (!withImage && !withMask)
        return false;

    if (withImage && image.hasAlpha) {
        gfx::AlphaBlit op{rect, &image.color, {0, 0}};
        const gfx::ColorToIndex toIndex = [&dc](std::uint32_t rgb) {
            return static_cast<std::uint8_t>(deviceImageColor(dc, rgb));
        };
        return gfx::alphaComposite(dc.surface->pixels, clip, op, toIndex) == gfx::BlitStatus::Done;
    }
    if (withImage && withMask) {
        gfx::MaskedBlit op;
        std::optional<gfx::Bitmap> colors;
        if (surfaceTakesImageColors(dc, image.color)) {
            op.image = &image.color;
            op.imageBits = 0x00FFFFFF;
        } else {
            colors = imageForSurface(dc, image.color);
            op.image = &*colors;
        }
        op.dstRect = rect;
        op.mask = &image.mask;
        op.masked = gfx::MaskedArea::XorImage;
        return gfx::maskedBlit(dc.surface->pixels, clip, op) == gfx::BlitStatus::Done;
    }
    gfx::RopBlit op;
    op.dstRect = rect;
    const gfx::Bitmap source = withImage ? imageForSurface(dc, image.color) : maskForSurface(dc, image.mask);
    op.src = &source;
    op.rop = withImage ? SRCCOPY : SRCAND;
    return gfx::ropBlit(dc.surface->pixels, clip, op) == gfx::BlitStatus::Done;
}

} // namespace gdi
