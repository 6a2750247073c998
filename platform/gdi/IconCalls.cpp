// Making, copying, inspecting, destroying and drawing icons.
#include "gdi/BitmapFactory.h"
#include "gdi/ColorMapping.h"
#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"
#include "gdi/IconObject.h"
#include "gdi/LowMemory.h"

#include <platform/Icons.h>

using namespace gdi;

namespace {

constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;

bool alphaInUse(const BitmapObject& bitmap) {
    if (!bitmap.dibSection)
        return false;
    const gfx::Bitmap& px = bitmap.surface->pixels;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            if (px.pixel(x, y) >> 24)
                return true;
    return false;
}

bool masked(const Surface& mask, int x, int y) {
    return monoFromRgb(rgbOfPixel(mask.format, mask.pixels.pixel(x, y))) == kMonoWhite;
}

HICON createIcon(PICONINFO piconinfo) {
    if (!piconinfo)
        return nullptr;
    const auto* mask = lookup<BitmapObject>(piconinfo->hbmMask);
    if (!mask)
        return nullptr;
    const auto* color = piconinfo->hbmColor ? lookup<BitmapObject>(piconinfo->hbmColor) : nullptr;
    if (piconinfo->hbmColor && !color)
        return nullptr;

    IconImageData image;
    const Surface& m = *mask->surface;
    if (color) {
        const Surface& c = *color->surface;
        if (m.width() < c.width() || m.height() < c.height())
            return nullptr;
        image.width = c.width();
        image.height = c.height();
        image.hasAlpha = alphaInUse(*color);
        image.color = gfx::Bitmap(image.width, image.height, gfx::PixelFormat::Rgb32);
        image.mask = gfx::Bitmap(image.width, image.height, gfx::PixelFormat::Indexed8);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint32_t v = c.pixels.pixel(x, y);
                image.color.setPixel(x, y, image.hasAlpha ? v : rgbOfPixel(c.format, v));
                image.mask.setPixel(x, y, masked(m, x, y) ? 0xFF : 0x00);
            }
    } else {
        // A monochrome icon: the AND mask above the XOR mask in one bitmap of double height.
        if (m.height() < 2)
            return nullptr;
        image.width = m.width();
        image.height = m.height() / 2;
        image.color = gfx::Bitmap(image.width, image.height, gfx::PixelFormat::Rgb32);
        image.mask = gfx::Bitmap(image.width, image.height, gfx::PixelFormat::Indexed8);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                image.mask.setPixel(x, y, masked(m, x, y) ? 0xFF : 0x00);
                image.color.setPixel(x, y, masked(m, x, y + image.height) ? 0xFFFFFF : 0x000000);
            }
    }
    auto icon = std::make_unique<IconObject>(std::move(image));
    icon->isIcon = piconinfo->fIcon != FALSE;
    icon->hotspotX = piconinfo->fIcon ? static_cast<DWORD>(icon->image.width / 2) : piconinfo->xHotspot;
    icon->hotspotY = piconinfo->fIcon ? static_cast<DWORD>(icon->image.height / 2) : piconinfo->yHotspot;
    return static_cast<HICON>(HandleTable::instance().add(std::move(icon)));
}

BOOL iconInfo(HICON hIcon, PICONINFO piconinfo) {
    const auto* icon = lookup<IconObject>(hIcon);
    if (!icon || !piconinfo)
        return FALSE;
    const IconImageData& image = icon->image;
    SurfacePtr mask = makeSurface(image.width, image.height, SurfaceFormat::Mono);
    SurfacePtr color = makeSurface(image.width, image.height, SurfaceFormat::Rgb32);
    if (!mask || !color)
        return FALSE;
    mask->pixels = image.mask;
    color->pixels = image.color;
    HBITMAP hbmMask = addBitmap(std::move(mask), false);
    HBITMAP hbmColor = addBitmap(std::move(color), true);
    if (!hbmMask || !hbmColor) {
        DeleteObject(hbmMask);
        DeleteObject(hbmColor);
        return FALSE;
    }
    piconinfo->fIcon = icon->isIcon;
    piconinfo->xHotspot = icon->hotspotX;
    piconinfo->yHotspot = icon->hotspotY;
    piconinfo->hbmMask = hbmMask;
    piconinfo->hbmColor = hbmColor;
    return TRUE;
}

HICON copyIcon(HICON hIcon) {
    const auto* icon = lookup<IconObject>(hIcon);
    if (!icon)
        return nullptr;
    auto copy = std::make_unique<IconObject>(icon->image);
    copy->isIcon = icon->isIcon;
    copy->hotspotX = icon->hotspotX;
    copy->hotspotY = icon->hotspotY;
    return static_cast<HICON>(HandleTable::instance().add(std::move(copy)));
}

BOOL drawIcon(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
              HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    auto* dc = lookup<DcObject>(hdc);
    const auto* icon = lookup<IconObject>(hIcon);
    if (!dc || !icon || istepIfAniCur != 0 || hbrFlickerFreeDraw || cxWidth < 0 || cyWidth < 0)
        return FALSE;
    const bool defaultSize = (diFlags & DI_DEFAULTSIZE) != 0;
    const int width = cxWidth ? cxWidth : defaultSize ? kIconSize : icon->image.width;
    const int height = cyWidth ? cyWidth : defaultSize ? kIconSize : icon->image.height;
    if (width > 4096 || height > 4096)
        return FALSE;
    if (width == icon->image.width && height == icon->image.height)
        return drawIconImage(*dc, xLeft, yTop, icon->image, diFlags) ? TRUE : FALSE;
    const IconImageData scaled = scaledIconImage(icon->image, width, height);
    return drawIconImage(*dc, xLeft, yTop, scaled, diFlags) ? TRUE : FALSE;
}

} // namespace

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXSCREEN:
        return Display::instance().width();
    case SM_CYSCREEN:
        return Display::instance().height();
    case SM_CXICON:
    case SM_CYICON:
        return kIconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIconSize;
    default:
        return 0;
    }
}

HICON CreateIconIndirect(PICONINFO piconinfo) {
    return failingOnLowMemory<HICON>(nullptr, [&] { return createIcon(piconinfo); });
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    return failingOnLowMemory<BOOL>(FALSE, [&] { return iconInfo(hIcon, piconinfo); });
}

HICON CopyIcon(HICON hIcon) {
    return failingOnLowMemory<HICON>(nullptr, [&] { return copyIcon(hIcon); });
}

BOOL DestroyIcon(HICON hIcon) {
    const auto* icon = lookup<IconObject>(hIcon);
    if (!icon)
        return FALSE;
    if (icon->shared)
        return TRUE;
    return HandleTable::instance().remove(hIcon) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    return failingOnLowMemory<BOOL>(FALSE, [&] {
        return drawIcon(hdc, xLeft, yTop, hIcon, cxWidth, cyWidth, istepIfAniCur, hbrFlickerFreeDraw,
                        diFlags);
    });
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    // The platform draws icons at the standard size here.
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
