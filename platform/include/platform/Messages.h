// Window messages and the message queue of the user-interface thread, mouse capture and input.
//
// GetMessage and PeekMessage look in this order: posted messages, input messages (injected by the
// host), the quit request, WM_PAINT for a visible window with a non-empty update region, then WM_TIMER
// for a due timer (Timers.h). WM_PAINT and WM_TIMER are made when asked for, never queued, so several
// expiries of one timer give one WM_TIMER. Messages for a window that was destroyed are dropped.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// ---- Messages --------------------------------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;

// WM_NCHITTEST results.
inline constexpr LRESULT HTERROR = -2;
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;

// WM_MOUSEACTIVATE results.
inline constexpr LRESULT MA_ACTIVATE = 1;

// Key-state word of mouse messages (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys; letters and digits are their upper-case ASCII codes.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;

// ---- The queue ---------------------------------------------------------------------------------------
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// hWnd NULL: a message of the thread (MSG.hwnd NULL). FALSE for an invalid window
// (ERROR_INVALID_WINDOW_HANDLE).
PLATFORM_API BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure directly; 0 for an invalid window.
PLATFORM_API LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATFORM_API void PostQuitMessage(int nExitCode);

// Filters: hWnd NULL takes every message of the thread, (HWND)-1 only those without a window, another
// window only its own; wMsgFilterMin = wMsgFilterMax = 0 takes every message. WM_QUIT passes every
// filter. GetMessage returns 0 for WM_QUIT and -1 for an invalid filter window. When nothing is there
// it waits: with the real-time clock until a timer is due or the host's wait procedure
// (PlatformSetMessageWait) brought input; with the manual test clock, or when nothing could ever
// arrive (no timer, no wait procedure), it returns -1 at once instead of waiting for ever, so that a
// loop on an empty queue ends.
PLATFORM_API BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
PLATFORM_API BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                              UINT wRemoveMsg);
// Calls the window procedure of msg.hwnd (a WM_TIMER with a timer procedure in lParam calls that
// procedure, when it is one a live timer was set with). A message for an invalid window is dropped: 0.
PLATFORM_API LRESULT DispatchMessage(const MSG* lpMsg);
// Posts WM_CHAR for a WM_KEYDOWN of a key with a character (letters, digits, space, return, escape,
// backspace, tab); nonzero for every key message.
PLATFORM_API BOOL TranslateMessage(const MSG* lpMsg);
// Time (GetTickCount) and cursor position (screen) of the message last retrieved.
PLATFORM_API LONG GetMessageTime();
PLATFORM_API DWORD GetMessagePos();

// ---- Capture, cursor, keys -----------------------------------------------------------------------------
// While a window has the capture, injected mouse input goes to it. Capture changes send
// WM_CAPTURECHANGED (lParam: the window gaining the capture, or NULL) to the window losing it.
PLATFORM_API HWND SetCapture(HWND hWnd);
PLATFORM_API BOOL ReleaseCapture();
PLATFORM_API HWND GetCapture();
PLATFORM_API BOOL GetCursorPos(LPPOINT lpPoint);
// High bit set while the key is down, as the injected input left it.
PLATFORM_API SHORT GetKeyState(int nVirtKey);

// ---- Host extras -------------------------------------------------------------------------------------
// Injects mouse input at (x, y) in hWnd's client coordinates: moves the cursor and queues the message
// (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...) with `keys` (MK_*) as wParam, for the window that has the capture
// (coordinates converted) or else hWnd. FALSE for an invalid window or a message that is not a mouse message.
PLATFORM_API BOOL PlatformPostMouse(HWND hWnd, UINT message, WPARAM keys, int x, int y);
// Injects WM_KEYDOWN or WM_KEYUP (and the SYSKEY forms) of a virtual key for hWnd.
PLATFORM_API BOOL PlatformPostKey(HWND hWnd, UINT message, UINT nVirtKey);
// Dispatches what the queue holds now (posted and input messages, paints, due timers) until it is
// empty; returns how many messages were dispatched. A WM_QUIT found is put back and ends the run.
PLATFORM_API int PlatformDispatchPending();

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
// The host's way of waiting for input while GetMessage finds nothing: called with the time until the
// next timer is due (INFINITE when there is none); it returns after injecting input or when the time is
// up. NULL removes it.
using PLATFORM_MESSAGE_WAIT = void (*)(DWORD dwTimeoutMs);
PLATFORM_API void PlatformSetMessageWait(PLATFORM_MESSAGE_WAIT pfnWait);
