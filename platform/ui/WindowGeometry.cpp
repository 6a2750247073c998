// Client rectangles, coordinates, moving and sizing, visibility and enabling.
#include "ui/WindowTable.h"

#include "gdi/Display.h"

#include <platform/Geometry.h>
#include <platform/Messages.h>
#include <platform/Window.h>

#include <algorithm>

namespace {

// The screen position of a window's client top-left.
POINT screenOrigin(const ui::Window& w) {
    POINT pt = w.origin;
    ui::WindowTable& table = ui::WindowTable::instance();
    for (const ui::Window* p = &w; p->isChild();) {
        p = table.find(p->parent);
        if (!p)
            break;
        pt.x += p->origin.x;
        pt.y += p->origin.y;
    }
    return pt;
}

// A resized window keeps the pixels of the overlap.
void resizeSurface(ui::Window& w, int width, int height) {
    gdi::SurfacePtr fresh = ui::makeSurface(width, height);
    const int rows = std::min(fresh->height(), w.height());
    const int bytes = std::min(fresh->pixels.stride(), w.surface->pixels.stride());
    for (int y = 0; y < rows; ++y)
        std::copy_n(w.surface->pixels.rowBytes(y), bytes, fresh->pixels.rowBytes(y));
    w.surface = std::move(fresh);
    RECT clip = w.clientRect();
    IntersectRect(&w.update, &w.update, &clip);
}

} // namespace

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !lpRect)
        return FALSE;
    *lpRect = w->clientRect();
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !lpRect)
        return FALSE;
    const POINT o = screenOrigin(*w);
    *lpRect = RECT{o.x, o.y, o.x + w->width(), o.y + w->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    const POINT o = screenOrigin(*w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    const POINT o = screenOrigin(*w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    const bool moved = w->origin.x != X || w->origin.y != Y;
    w->origin = {X, Y};
    const bool sized = std::clamp(nWidth, 0, gdi::Display::kMaxSide) != w->width() ||
                       std::clamp(nHeight, 0, gdi::Display::kMaxSide) != w->height();
    if (sized) {
        resizeSurface(*w, nWidth, nHeight);
        if (bRepaint)
            InvalidateRect(hWnd, nullptr, TRUE);
        SendMessage(hWnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(w->width()), static_cast<WORD>(w->height())));
    }
    if (moved && IsWindow(hWnd))
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)));
    return TRUE;
}

BOOL PlatformSetWindowOrigin(HWND hWnd, int x, int y) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || w->isChild())
        return FALSE;
    w->origin = {x, y};
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE;
    if (show != wasVisible) {
        SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (ui::Window* still = ui::WindowTable::instance().find(hWnd)) {
            still->style = show ? (still->style | WS_VISIBLE) : (still->style & ~WS_VISIBLE);
            if (show)
                InvalidateRect(hWnd, nullptr, TRUE);
        }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    ui::WindowTable& table = ui::WindowTable::instance();
    for (ui::Window* w = hWnd ? table.find(hWnd) : nullptr; w; w = table.find(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->isChild())
            return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    w->style = bEnable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    if (wasDisabled == static_cast<bool>(bEnable))
        SendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    ui::Window* w = ui::windowOf(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
