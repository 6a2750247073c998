#include "ui/Clock.h"
#include "ui/MessageQueue.h"
#include "ui/TimerTable.h"
#include "ui/WindowTable.h"

#include <platform/LastError.h>
#include <platform/Messages.h>
#include <platform/Timers.h>
#include <platform/Window.h>

namespace {

PLATFORM_MESSAGE_WAIT g_wait = nullptr;

const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

bool filterIsValid(HWND hWnd) {
    return !hWnd || hWnd == kThreadOnly || ui::windowOf(hWnd);
}

char characterOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char>(GetKeyState(VK_SHIFT) < 0 ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return static_cast<char>(vk);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return 0x09;
    default:
        return 0;
    }
}

} // namespace

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !ui::windowOf(hWnd))
        return FALSE;
    MSG msg{hWnd, Msg, wParam, lParam, 0, {0, 0}};
    ui::stamp(msg);
    ui::MessageQueue::instance().post(msg);
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return 0;
    return CallWindowProc(w->proc, hWnd, Msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
    ui::MessageQueue::instance().requestQuit(nExitCode);
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        if (!filterIsValid(hWnd))
            return -1;
        if (ui::MessageQueue::instance().fetch(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? 0 : 1;
        // Nothing can arrive while the manual clock stands still and this thread waits.
        if (ui::Clock::instance().manual())
            return -1;
        const DWORD timeout = PlatformTimeToNextTimer();
        if (g_wait)
            g_wait(timeout == 0 ? USER_TIMER_MINIMUM : timeout);
        else if (timeout == INFINITE || timeout == 0) // no timer, or a due one this filter never takes
            return -1;
        else
            Sleep(timeout);
    }
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    if (!lpMsg || !filterIsValid(hWnd))
        return FALSE;
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    return ui::MessageQueue::instance().fetch(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove) ? TRUE
                                                                                                  : FALSE;
}

LRESULT DispatchMessage(const MSG* lpMsg) {
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        // Only the procedure of a live timer is called: a posted WM_TIMER cannot call any address.
        if (!ui::TimerTable::instance().isLive(lpMsg->hwnd, lpMsg->wParam, proc))
            return 0;
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (!lpMsg->hwnd || !IsWindow(lpMsg->hwnd))
        return 0;
    return SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg)
        return FALSE;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
        if (const char ch = characterOf(static_cast<UINT>(lpMsg->wParam))) {
            MSG charMsg = *lpMsg;
            charMsg.message = WM_CHAR;
            charMsg.wParam = static_cast<unsigned char>(ch);
            ui::MessageQueue::instance().postFirst(charMsg);
        }
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LONG GetMessageTime() {
    return static_cast<LONG>(ui::MessageQueue::instance().last().time);
}

DWORD GetMessagePos() {
    const POINT pt = ui::MessageQueue::instance().last().pt;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

int PlatformDispatchPending() {
    int count = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

void PlatformSetMessageWait(PLATFORM_MESSAGE_WAIT pfnWait) {
    g_wait = pfnWait;
}
