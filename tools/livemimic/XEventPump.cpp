#include "XEventPump.h"

#include "HostMessages.h"

#include <platform/Messages.h>
#include <platform/Timers.h>

#include <algorithm>
#include <climits>
#include <poll.h>

#include "XHandles.h"

namespace livemimic {
namespace {

XEventPump* g_pInstalled = nullptr;

void waitForX(DWORD dwTimeoutMs) {
    if (g_pInstalled)
        g_pInstalled->wait(dwTimeoutMs);
}

constexpr XModifierBits kModifiers{ShiftMask, ControlMask, Button1Mask, Button2Mask, Button3Mask};
constexpr unsigned kAnyButton = Button1Mask | Button2Mask | Button3Mask;

UINT buttonMessage(int button, bool down, bool doubleClick) {
    switch (button) {
    case 1:
        return doubleClick ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2:
        return doubleClick ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case 3:
        return doubleClick ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
        return 0;
    }
}

} // namespace

XEventPump::XEventPump(XWindow& xWindow, HWND hWnd, Handlers handlers)
    : m_xWindow(xWindow), m_hWnd(hWnd), m_handlers(std::move(handlers)), m_clicks(GetDoubleClickTime()) {}

XEventPump::~XEventPump() {
    if (m_installed && g_pInstalled == this) {
        PlatformSetMessageWait(nullptr);
        g_pInstalled = nullptr;
    }
}

void XEventPump::install() {
    g_pInstalled = this;
    m_installed = true;
    PlatformSetMessageWait(&waitForX);
}

void XEventPump::wait(DWORD timeoutMs) {
    if (m_handlers.idle)
        m_handlers.idle();
    m_xWindow.flush();
    Display* display = m_xWindow.handles().display;
    if (XPending(display) == 0) {
        pollfd watched{m_xWindow.connectionFd(), POLLIN, 0};
        const int ms = timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
        poll(&watched, 1, ms);
    }
    handleQueued();
}

void XEventPump::handleQueued() {
    Display* display = m_xWindow.handles().display;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}

void XEventPump::handle(XEvent& event) {
    switch (event.type) {
    case MotionNotify: {
        // Only the latest position of a burst of moves matters; a move after a button stays after it.
        Display* display = m_xWindow.handles().display;
        while (XEventsQueued(display, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(display, &next);
            if (next.type != MotionNotify)
                break;
            XNextEvent(display, &event);
        }
        const XMotionEvent& m = event.xmotion;
        PlatformPostMouse(m_hWnd, WM_MOUSEMOVE, mouseKeys(m.state, kModifiers), m.x, m.y);
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = event.xbutton;
        const bool down = event.type == ButtonPress;
        const int button = static_cast<int>(b.button);
        if (button >= 4 && button <= 7) { // the wheel: one press (and a release) per notch
            if (down)
                PostMessage(m_hWnd, kWmWheel, static_cast<WPARAM>(button - 4),
                            static_cast<LPARAM>(mouseKeys(b.state, kModifiers)));
            break;
        }
        const bool doubleClick = down && m_clicks.press(button, static_cast<std::uint32_t>(b.time), b.x, b.y);
        const UINT message = buttonMessage(button, down, doubleClick);
        if (message)
            PlatformPostMouse(m_hWnd, message,
                              mouseKeys(b.state, kModifiers, down ? button : 0, down ? 0 : button), b.x, b.y);
        break;
    }
    case KeyPress:
    case KeyRelease: {
        KeySym keysym = 0;
        char text[8];
        XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        if (const auto vk = virtualKey(keysym))
            PlatformPostKey(m_hWnd, event.type == KeyPress ? WM_KEYDOWN : WM_KEYUP, *vk);
        break;
    }
    case LeaveNotify:
        // Off the window with no button held: the tooltip learns that the mouse left its tool.
        if ((event.xcrossing.state & kAnyButton) == 0)
            PlatformPostMouse(m_hWnd, WM_MOUSEMOVE, mouseKeys(event.xcrossing.state, kModifiers), -1, -1);
        break;
    case Expose:
        if (m_handlers.expose) {
            const XExposeEvent& e = event.xexpose;
            m_handlers.expose(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
        }
        break;
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        if (c.width != m_width || c.height != m_height) {
            m_width = c.width;
            m_height = c.height;
            PostMessage(m_hWnd, kWmHostResize, static_cast<WPARAM>(c.width), static_cast<LPARAM>(c.height));
        }
        break;
    }
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == m_xWindow.handles().deleteWindow)
            PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace livemimic
