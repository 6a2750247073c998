// Shows the layer's window surface in the X window: a rectangle at a time, converted to the visual's
// pixels (through the system palette on the palette display) and sent with XPutImage. A shadow copy
// of what was sent lets the host find what changed on the surface when nobody reported it (the
// tracker's frame during a drag).
#pragma once

#include "XWindow.h"

#include <platform/WinTypes.h>

#include <cstdint>
#include <vector>

struct _XImage;

namespace livemimic {

class SurfacePresenter {
public:
    SurfacePresenter(XWindow& xWindow, HWND hWnd);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Sends the part of rc (window coordinates) that lies on the surface; the number of pixels sent.
    long push(const RECT& rc);
    // Sends the bounding box of what differs from the last pushes; its pixels.
    long pushChanges();
    // Pixels sent since the presenter was made.
    long long pushedPixels() const { return m_pushedPixels; }

private:
    struct Surface;
    // The window's surface now; resizes the image and shadow when its size changed. False without one.
    bool bind(Surface& surface);
    void convert(const Surface& surface, const RECT& rc);
    // On the palette display: the table for the current system palette; a changed palette makes the
    // whole window stale.
    bool refreshPalette(const Surface& surface);

    XWindow& m_xWindow;
    HWND m_hWnd;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 0;
    std::vector<std::uint32_t> m_pixels;  // the X image's pixels, the window's size
    std::vector<std::uint8_t> m_shadow;   // the surface's bytes as last sent, rows of m_width
    std::vector<std::uint32_t> m_palette; // system palette as 0x00RRGGBB (palette display)
    std::vector<std::uint32_t> m_indexTable;
    _XImage* m_pImage = nullptr;
    long long m_pushedPixels = 0;
};

} // namespace livemimic
