// Mouse capture, the cursor position, key states and the host's input injection.
#include "ui/Capture.h"
#include "ui/MessageQueue.h"
#include "ui/WindowTable.h"

#include <platform/Messages.h>
#include <platform/Window.h>

#include <array>

namespace {

HWND g_capture = nullptr;
POINT g_cursor{0, 0};
std::array<bool, 256> g_keyDown{};

bool isMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

// Mouse buttons count as keys (VK_LBUTTON ...) for GetKeyState.
void trackButtons(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
        g_keyDown[VK_LBUTTON] = true;
        break;
    case WM_LBUTTONUP:
        g_keyDown[VK_LBUTTON] = false;
        break;
    case WM_RBUTTONDOWN:
        g_keyDown[VK_RBUTTON] = true;
        break;
    case WM_RBUTTONUP:
        g_keyDown[VK_RBUTTON] = false;
        break;
    case WM_MBUTTONDOWN:
        g_keyDown[VK_MBUTTON] = true;
        break;
    case WM_MBUTTONUP:
        g_keyDown[VK_MBUTTON] = false;
        break;
    default:
        break;
    }
}

} // namespace

namespace ui {

// A window that goes away loses the capture without being told (it is being destroyed).
void forgetCapture(HWND hwnd) {
    if (g_capture == hwnd)
        g_capture = nullptr;
}

} // namespace ui

HWND SetCapture(HWND hWnd) {
    const HWND previous = g_capture;
    if (!hWnd || !ui::windowOf(hWnd) || hWnd == previous)
        return previous;
    g_capture = hWnd;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

BOOL ReleaseCapture() {
    const HWND previous = g_capture;
    g_capture = nullptr;
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return g_capture;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint)
        return FALSE;
    *lpPoint = g_cursor;
    return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    return g_keyDown[static_cast<std::size_t>(nVirtKey)] ? static_cast<SHORT>(0x8000) : 0;
}

BOOL PlatformPostMouse(HWND hWnd, UINT message, WPARAM keys, int x, int y) {
    if (!ui::windowOf(hWnd) || !isMouseMessage(message))
        return FALSE;
    POINT screen{x, y};
    ClientToScreen(hWnd, &screen);
    g_cursor = screen;
    trackButtons(message);
    HWND target = g_capture ? g_capture : hWnd;
    POINT client = screen;
    ScreenToClient(target, &client);
    MSG msg{target, message, keys, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)),
            0,      {0, 0}};
    ui::stamp(msg);
    ui::MessageQueue::instance().postInput(msg);
    return TRUE;
}

BOOL PlatformPostKey(HWND hWnd, UINT message, UINT nVirtKey) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (!ui::windowOf(hWnd) || (!down && !up) || nVirtKey > 255)
        return FALSE;
    bool& state = g_keyDown[nVirtKey];
    // lParam: repeat count 1; bit 30 the previous state; bit 31 set for a release.
    LPARAM lParam = 1;
    if (state)
        lParam |= LPARAM{1} << 30;
    if (up)
        lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    state = down;
    MSG msg{hWnd, message, nVirtKey, lParam, 0, {0, 0}};
    ui::stamp(msg);
    ui::MessageQueue::instance().postInput(msg);
    return TRUE;
}
