// Creation and destruction of windows.
#include "ui/Capture.h"
#include "ui/FrameworkLink.h"
#include "ui/MessageQueue.h"
#include "ui/TimerTable.h"
#include "ui/WindowClasses.h"
#include "ui/WindowTable.h"

#include <platform/LastError.h>
#include <platform/Messages.h>
#include <platform/Window.h>

namespace {

int orDefault(int v) {
    return v == CW_USEDEFAULT ? 0 : v;
}

// An owned window's owner is the top-level window of the one given.
HWND topLevelOf(HWND hwnd) {
    ui::Window* w = ui::WindowTable::instance().find(hwnd);
    while (w && w->isChild()) {
        hwnd = w->parent;
        w = ui::WindowTable::instance().find(hwnd);
    }
    return hwnd;
}

void markDestroying(HWND hwnd) {
    ui::WindowTable& table = ui::WindowTable::instance();
    if (ui::Window* w = table.find(hwnd))
        w->destroying = true;
    for (HWND child : table.childrenOf(hwnd))
        markDestroying(child);
}

// WM_DESTROY goes to parents before their children, while all of them still exist.
void sendDestroy(HWND hwnd) {
    if (!IsWindow(hwnd))
        return;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ui::WindowTable::instance().childrenOf(hwnd))
        sendDestroy(child);
}

// WM_NCDESTROY goes to children before their parents; each window disappears right after its own.
void finishDestroy(HWND hwnd) {
    ui::WindowTable& table = ui::WindowTable::instance();
    for (HWND child : table.childrenOf(hwnd))
        finishDestroy(child);
    if (!table.find(hwnd))
        return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    ui::TimerTable::instance().killAll(hwnd);
    ui::MessageQueue::instance().purge(hwnd);
    ui::forgetCapture(hwnd);
    table.remove(hwnd);
    ui::forgetFrameworkWindow(hwnd);
}

bool holdsCapture(HWND hwnd) {
    const HWND capture = GetCapture();
    return capture && (capture == hwnd || IsChild(hwnd, capture));
}

} // namespace

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                    LPVOID lpParam) {
    const ui::WindowClass* cls = ui::findClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    if ((child || hWndParent) && !ui::windowOf(hWndParent))
        return nullptr;

    auto window = std::make_unique<ui::Window>();
    window->windowClass = cls;
    window->proc = cls->wc.lpfnWndProc;
    window->style = dwStyle & ~WS_VISIBLE; // shown once created
    window->exStyle = dwExStyle;
    window->parent = child ? hWndParent : topLevelOf(hWndParent);
    window->instance = hInstance;
    window->id = child ? reinterpret_cast<UINT_PTR>(hMenu) : 0;
    window->origin = {orDefault(X), orDefault(Y)};
    window->surface = ui::makeSurface(orDefault(nWidth), orDefault(nHeight));
    ui::Window& w = ui::WindowTable::instance().add(std::move(window));
    const HWND hwnd = w.handle;
    ui::attachCreatingFrameworkWindow(hwnd);

    CREATESTRUCT cs{lpParam,      hInstance,   hMenu,
                    hWndParent,   w.height(),  w.width(),
                    w.origin.y,   w.origin.x,  static_cast<LONG>(dwStyle),
                    lpWindowName, lpClassName, dwExStyle};
    const LPARAM lpcs = reinterpret_cast<LPARAM>(&cs);
    if (!SendMessage(hwnd, WM_NCCREATE, 0, lpcs) || SendMessage(hwnd, WM_CREATE, 0, lpcs) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IsWindow(hwnd)) // destroyed by its own creation messages
        return nullptr;
    RECT rc;
    GetClientRect(hwnd, &rc);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom)));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(cs.x), static_cast<WORD>(cs.y)));
    if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight, hWndParent, hMenu,
                          hInstance, lpParam);
}

BOOL DestroyWindow(HWND hWnd) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w || w->destroying)
        return FALSE;
    markDestroying(hWnd);
    for (HWND owned : ui::WindowTable::instance().ownedBy(hWnd))
        DestroyWindow(owned);
    if (holdsCapture(hWnd))
        ReleaseCapture();
    if (ui::Window* still = ui::WindowTable::instance().find(hWnd))
        still->style &= ~WS_VISIBLE;
    sendDestroy(hWnd);
    finishDestroy(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd) {
    return hWnd && ui::WindowTable::instance().find(hWnd) ? TRUE : FALSE;
}
