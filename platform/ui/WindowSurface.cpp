// What a host reads of a window's pixels.
#include "ui/WindowTable.h"

#include "codecs/PngCodec.h"
#include "gdi/Display.h"

#include <platform/Window.h>

#include <vector>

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
    if (!w || !lpszPath)
        return FALSE;
    const gfx::Bitmap& pixels = w->surface->pixels;
    // Palette indices show as the system palette's colours.
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(pixels.width()) *
                                   static_cast<std::size_t>(pixels.height()));
    const gdi::SystemPalette& palette = gdi::Display::instance().systemPalette();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t v = pixels.pixel(x, y);
            rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width()) +
                static_cast<std::size_t>(x)] =
                w->surface->format == gdi::SurfaceFormat::Rgb32 ? v : palette.color(static_cast<int>(v));
        }
    codecs::PngSource source{pixels.width(), pixels.height(), rgb, static_cast<std::size_t>(pixels.width()),
                             false};
    return codecs::writePngFile(lpszPath, source).ok() ? TRUE : FALSE;
}
