// What a host reads of a window's pixels.
#include "ui/WindowTable.h"

#include "gdi/SurfacePng.h"

#include <platform/Window.h>

BOOL PlatformGetWindowSurface(HWND hWnd, PLATFORM_WINDOW_SURFACE* pSurface) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !pSurface)
        return FALSE;
    const gfx::Bitmap& pixels = w->surface->pixels;
    *pSurface = PLATFORM_WINDOW_SURFACE{pixels.width(), pixels.height(), w->surface->bitsPerPixel(),
                                        pixels.stride(), pixels.bytes().data()};
    return TRUE;
}

BOOL PlatformSaveWindowPng(HWND hWnd, LPCSTR lpszPath) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return gdi::failImageSave("not a window handle");
    return gdi::saveSurfacePng(*w->surface, w->surface->pixels.bounds(), lpszPath);
}
