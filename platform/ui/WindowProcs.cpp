// Window procedures, the default processing, window text and attributes, relations.
#include "ui/WindowClasses.h"
#include "ui/WindowTable.h"

#include <platform/Gdi.h>
#include <platform/LastError.h>
#include <platform/Messages.h>
#include <platform/Resources.h>
#include <platform/Window.h>

#include <algorithm>
#include <cstring>

namespace {

int copyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const int n = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = '\0';
    return n;
}

// A class brush is a brush handle or a system colour index + 1.
LRESULT eraseBackground(HWND hWnd, HDC hdc) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || !hdc)
        return 0;
    HBRUSH brush = w->windowClass->wc.hbrBackground;
    if (!brush)
        return 0;
    HBRUSH made = nullptr;
    if (GetObjectType(brush) != OBJ_BRUSH) {
        const auto index = reinterpret_cast<std::uintptr_t>(brush);
        if (index == 0 || index > COLOR_INFOBK + 1)
            return 0;
        brush = made = CreateSolidBrush(GetSysColor(static_cast<int>(index - 1)));
    }
    RECT clip;
    GetClipBox(hdc, &clip);
    FillRect(hdc, &clip, brush);
    if (made)
        DeleteObject(made);
    return 1;
}

} // namespace

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!lpPrevWndFunc)
        return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps))
            EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return eraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return copyText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    default:
        return 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return 0;
    const LONG_PTR old = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
    case GWLP_WNDPROC:
        if (dwNewLong)
            w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        break;
    case GWLP_ID:
        w->id = static_cast<UINT_PTR>(dwNewLong);
        break;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(dwNewLong);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(dwNewLong);
        break;
    case GWLP_USERDATA:
        w->userData = dwNewLong;
        break;
    default:
        return 0; // the parent is changed by SetParent only, which is not supported
    }
    return old;
}

HWND GetParent(HWND hWnd) {
    ui::Window* w = ui::windowOf(hWnd);
    return w ? w->parent : nullptr;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
    ui::WindowTable& table = ui::WindowTable::instance();
    for (ui::Window* w = table.find(hWnd); w && w->isChild(); w = table.find(w->parent))
        if (w->parent == hWndParent)
            return TRUE;
    return FALSE;
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpString) {
    return ui::windowOf(hWnd)
               ? static_cast<BOOL>(SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)))
               : FALSE;
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!ui::windowOf(hWnd))
        return 0;
    return static_cast<int>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(std::max(nMaxCount, 0)),
                                        reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd) {
    return ui::windowOf(hWnd) ? static_cast<int>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

DWORD GetSysColor(int nIndex) {
    // The classic colour scheme, indices 0 (COLOR_SCROLLBAR) to 24 (COLOR_INFOBK).
    static constexpr COLORREF kColors[] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kColors)))
        return 0;
    return kColors[nIndex];
}
