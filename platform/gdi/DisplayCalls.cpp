// The host extras: choosing the display, writing surfaces as PNG files and counting handles.
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"
#include "gdi/SurfacePng.h"

#include "text/FontEngine.h"

#include <platform/Display.h>

using namespace gdi;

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
        return failImageSave("not a bitmap handle");
    return saveSurfacePng(*bitmap->surface, bitmap->surface->pixels.bounds(), lpszPath);
}

BOOL PlatformSaveDCPng(HDC hDC, LPCSTR lpszPath) {
    const auto* dc = lookup<DcObject>(hDC);
    if (!dc)
        return failImageSave("not a device context handle");
    return saveSurfacePng(*dc->surface, dc->area.intersected(dc->surface->pixels.bounds()), lpszPath);
}

UINT PlatformGetGdiHandleCount() {
    return static_cast<UINT>(HandleTable::instance().liveCount());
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
