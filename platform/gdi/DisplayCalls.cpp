// The host extras: choosing the display and writing surfaces as PNG files.
#include "gdi/ColorMapping.h"
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"

#include "codecs/PngCodec.h"
#include "text/FontEngine.h"

#include <platform/Display.h>

#include <vector>

using namespace gdi;

namespace {

BOOL savePng(const Surface& surface, const gfx::IntRect& area, LPCSTR path) {
    if (!path || area.empty())
        return FALSE;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(area.width()) * area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            rgb[static_cast<std::size_t>(y) * area.width() + x] =
                rgbOfPixel(surface.format, surface.pixels.pixel(area.left + x, area.top + y));
    codecs::PngSource source;
    source.width = area.width();
    source.height = area.height();
    source.pixels = rgb;
    source.stride = static_cast<std::size_t>(area.width());
    return codecs::writePngFile(path, source).ok() ? TRUE : FALSE;
}

} // namespace

BOOL PlatformSetDisplayMode(int mode) {
    if (mode != PLATFORM_DISPLAY_TRUECOLOR && mode != PLATFORM_DISPLAY_PALETTE256)
        return FALSE;
    Display::instance().setMode(mode == PLATFORM_DISPLAY_PALETTE256 ? DisplayMode::Palette256
                                                                    : DisplayMode::TrueColor);
    return TRUE;
}

int PlatformGetDisplayMode() {
    return Display::instance().hasPalette() ? PLATFORM_DISPLAY_PALETTE256 : PLATFORM_DISPLAY_TRUECOLOR;
}

BOOL PlatformSetScreenSize(int cx, int cy) {
    if (cx < 1 || cy < 1 || cx > Display::kMaxSide || cy > Display::kMaxSide)
        return FALSE;
    Display::instance().setSize(cx, cy);
    return TRUE;
}

BOOL PlatformSaveBitmapPng(HBITMAP hBitmap, LPCSTR lpszPath) {
    const auto* bitmap = lookup<BitmapObject>(hBitmap);
    if (!bitmap)
        return FALSE;
    return savePng(*bitmap->surface, bitmap->surface->pixels.bounds(), lpszPath);
}

BOOL PlatformSaveDCPng(HDC hDC, LPCSTR lpszPath) {
    const auto* dc = lookup<DcObject>(hDC);
    if (!dc)
        return FALSE;
    return savePng(*dc->surface, dc->area.intersected(dc->surface->pixels.bounds()), lpszPath);
}

void PlatformDropGlyphCaches() {
    text::FontEngine::instance().dropGlyphCaches();
}

BOOL PlatformUseSimplePixelPaths(BOOL bSimple) {
    Display& display = Display::instance();
    const BOOL previous = display.simplePixelPaths() ? TRUE : FALSE;
    display.setSimplePixelPaths(bSimple != FALSE);
    return previous;
}
