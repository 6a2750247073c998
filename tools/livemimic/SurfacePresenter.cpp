#include "SurfacePresenter.h"

#include <platform/Gdi.h>
#include <platform/Window.h>
#include <platform/Wnd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "XHandles.h"

namespace livemimic {

struct SurfacePresenter::Surface {
    PLATFORM_WINDOW_SURFACE view{};
    const std::uint8_t* row(int y) const {
        return static_cast<const std::uint8_t*>(view.pixels) + static_cast<std::ptrdiff_t>(y) * view.stride;
    }
};

SurfacePresenter::SurfacePresenter(XWindow& xWindow, HWND hWnd) : m_xWindow(xWindow), m_hWnd(hWnd) {}

SurfacePresenter::~SurfacePresenter() {
    if (m_pImage) {
        m_pImage->data = nullptr; // the pixels are the vector's
        XDestroyImage(m_pImage);
    }
}

bool SurfacePresenter::bind(Surface& surface) {
    PLATFORM_WINDOW_SURFACE view{};
    if (!PlatformGetWindowSurface(m_hWnd, &view) || view.width <= 0 || view.height <= 0 || !view.pixels ||
        (view.bitsPerPixel != 32 && view.bitsPerPixel != 8))
        return false;
    surface.view = view;
    const int bytesPerPixel = view.bitsPerPixel / 8;
    if (m_pImage && view.width == m_width && view.height == m_height && bytesPerPixel == m_bytesPerPixel)
        return true;

    if (m_pImage) {
        m_pImage->data = nullptr;
        XDestroyImage(m_pImage);
        m_pImage = nullptr;
    }
    m_width = view.width;
    m_height = view.height;
    m_bytesPerPixel = bytesPerPixel;
    const auto count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    m_pixels.assign(count, 0);
    m_shadow.assign(count * static_cast<std::size_t>(bytesPerPixel), 0);
    m_palette.clear();
    const XWindowHandles& x = m_xWindow.handles();
    m_pImage = XCreateImage(x.display, x.visual, static_cast<unsigned>(x.depth), ZPixmap, 0,
                            reinterpret_cast<char*>(m_pixels.data()), static_cast<unsigned>(m_width),
                            static_cast<unsigned>(m_height), 32, m_width * 4);
    if (!m_pImage)
        return false;
    // The pixels are written as this machine's 32-bit numbers; Xlib swaps them for a server that
    // wants the other order.
    m_pImage->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XInitImage(m_pImage);
    return true;
}

bool SurfacePresenter::refreshPalette(const Surface& surface) {
    if (surface.view.bitsPerPixel != 8)
        return false;
    PALETTEENTRY entries[256]{};
    CWnd* pWnd = CWnd::FromHandle(m_hWnd);
    CDC* pDC = pWnd ? pWnd->GetDC() : nullptr;
    if (pDC) {
        GetSystemPaletteEntries(pDC->GetSafeHdc(), 0, 256, entries);
        pWnd->ReleaseDC(pDC);
    }
    std::vector<std::uint32_t> palette(256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = (std::uint32_t{entries[i].peRed} << 16) | (std::uint32_t{entries[i].peGreen} << 8) |
                     entries[i].peBlue;
    if (palette == m_palette)
        return false;
    m_palette = std::move(palette);
    const IndexTable table =
        m_xWindow.format().indexTable(std::span<const std::uint32_t, 256>(m_palette.data(), 256));
    m_indexTable.assign(table.begin(), table.end());
    return true;
}

void SurfacePresenter::convert(const Surface& surface, const RECT& rc) {
    const auto width = static_cast<std::size_t>(rc.right - rc.left);
    IndexTable table{};
    if (m_bytesPerPixel == 1)
        std::copy(m_indexTable.begin(), m_indexTable.end(), table.begin());
    for (int y = rc.top; y < rc.bottom; ++y) {
        const std::uint8_t* src = surface.row(y) + static_cast<std::ptrdiff_t>(rc.left) * m_bytesPerPixel;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(rc.left);
        const std::span<std::uint32_t> out(m_pixels.data() + at, width);
        if (m_bytesPerPixel == 4)
            m_xWindow.format().convertRow(std::span(reinterpret_cast<const std::uint32_t*>(src), width), out);
        else
            PixelFormat::convertIndexedRow(std::span(src, width), table, out);
        std::memcpy(m_shadow.data() + at * static_cast<std::size_t>(m_bytesPerPixel), src,
                    width * static_cast<std::size_t>(m_bytesPerPixel));
    }
}

long SurfacePresenter::push(const RECT& rc) {
    Surface surface;
    if (!bind(surface))
        return 0;
    RECT area{std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0), std::min<LONG>(rc.right, m_width),
              std::min<LONG>(rc.bottom, m_height)};
    if (refreshPalette(surface))
        area = RECT{0, 0, m_width, m_height}; // every pixel's colour may have changed
    if (area.left >= area.right || area.top >= area.bottom)
        return 0;
    convert(surface, area);
    const XWindowHandles& x = m_xWindow.handles();
    const auto w = static_cast<unsigned>(area.right - area.left);
    const auto h = static_cast<unsigned>(area.bottom - area.top);
    XPutImage(x.display, x.window, x.gc, m_pImage, area.left, area.top, area.left, area.top, w, h);
    const long pixels = static_cast<long>(w) * static_cast<long>(h);
    m_pushedPixels += pixels;
    return pixels;
}

long SurfacePresenter::pushChanges() {
    Surface surface;
    if (!bind(surface))
        return 0;
    const auto rowBytes = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bytesPerPixel);
    RECT box{m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* now = surface.row(y);
        const std::uint8_t* sent = m_shadow.data() + static_cast<std::size_t>(y) * rowBytes;
        if (std::memcmp(now, sent, rowBytes) == 0)
            continue;
        std::size_t first = 0;
        while (now[first] == sent[first])
            ++first;
        std::size_t last = rowBytes - 1;
        while (now[last] == sent[last])
            --last;
        box.left = std::min<LONG>(box.left, static_cast<LONG>(first) / m_bytesPerPixel);
        box.right = std::max<LONG>(box.right, static_cast<LONG>(last) / m_bytesPerPixel + 1);
        box.top = std::min<LONG>(box.top, y);
        box.bottom = y + 1;
    }
    if (box.left >= box.right)
        return 0;
    return push(box);
}

} // namespace livemimic
