// The update region (kept as its bounding rectangle), validation, BeginPaint/EndPaint, UpdateWindow.
#include "ui/WindowTable.h"

#include <platform/Gdi.h>
#include <platform/Geometry.h>
#include <platform/Messages.h>
#include <platform/Window.h>

namespace {

void invalidate(ui::Window& w, const RECT* lpRect, BOOL bErase) {
    RECT area = w.clientRect();
    if (lpRect && !IntersectRect(&area, &area, lpRect))
        return;
    if (IsRectEmpty(&area))
        return;
    if (w.hasUpdate())
        UnionRect(&w.update, &w.update, &area);
    else
        w.update = area;
    w.erasePending = w.erasePending || bErase;
}

// Removes a rectangle from the bounding rectangle: what is left of it stays invalid as long as it is
// a rectangle; an area that would not be one stays invalid whole.
void validate(ui::Window& w, const RECT& rc) {
    RECT& u = w.update;
    const bool coversX = rc.left <= u.left && rc.right >= u.right;
    const bool coversY = rc.top <= u.top && rc.bottom >= u.bottom;
    if (coversX && coversY)
        u = RECT{0, 0, 0, 0};
    else if (coversX && rc.top <= u.top && rc.bottom > u.top)
        u.top = rc.bottom;
    else if (coversX && rc.bottom >= u.bottom && rc.top < u.bottom)
        u.bottom = rc.top;
    else if (coversY && rc.left <= u.left && rc.right > u.left)
        u.left = rc.right;
    else if (coversY && rc.right >= u.right && rc.left < u.right)
        u.right = rc.left;
    if (!w.hasUpdate()) {
        u = RECT{0, 0, 0, 0};
        w.erasePending = false;
    }
}

// WM_ERASEBKGND on a context clipped to the update area; true when the window erased.
bool erase(HWND hWnd, const RECT& area) {
    HDC hdc = GetDC(hWnd);
    if (!hdc)
        return false;
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    const bool erased = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
    ReleaseDC(hWnd, hdc);
    return erased;
}

} // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!hWnd) {
        ui::WindowTable& table = ui::WindowTable::instance();
        for (HWND h : table.handles())
            invalidate(*table.find(h), lpRect, bErase);
        return TRUE;
    }
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    invalidate(*w, lpRect, bErase);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    if (w->hasUpdate())
        validate(*w, lpRect ? *lpRect : w->update);
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    const bool any = w->hasUpdate();
    if (any && bErase && w->erasePending) {
        const RECT area = w->update;
        const bool erased = erase(hWnd, area);
        if (ui::Window* still = ui::WindowTable::instance().find(hWnd); still && erased)
            still->erasePending = false;
    }
    // The window may have gone while it erased.
    const ui::Window* still = ui::WindowTable::instance().find(hWnd);
    if (lpRect)
        *lpRect = any && still ? still->update : RECT{0, 0, 0, 0};
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return FALSE;
    if (w->hasUpdate())
        SendMessage(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !lpPaint)
        return nullptr;
    const RECT area = w->hasUpdate() ? w->update : RECT{0, 0, 0, 0};
    const bool erasePending = w->erasePending;
    w->update = RECT{0, 0, 0, 0};
    w->erasePending = false;

    *lpPaint = PAINTSTRUCT{};
    lpPaint->rcPaint = area;
    HDC hdc = GetDC(hWnd);
    if (!hdc)
        return nullptr;
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    lpPaint->hdc = hdc;
    lpPaint->fErase = erasePending && SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0
                          ? TRUE
                          : FALSE;
    return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    if (!lpPaint || !lpPaint->hdc)
        return FALSE;
    ReleaseDC(hWnd, lpPaint->hdc);
    return TRUE;
}
