// The example host on screen: the same mimic in an X window, one poll cycle a second. The layer draws
// into the window's pixels in memory; this program copies them to the X window after every change
// (PlatformGetWindowSurface), draws the tooltip on top while one is shown, and turns X mouse events
// into the layer's input (PlatformPostMouse).   host-onscreen [CYCLES]   (0 or none: until closed)
#include "MimicHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The window's pixels (0x00RRGGBB, the true-colour display) into the X window, whose visual must be
// 24-bit true colour with the same layout.
void Present(Display* pDisplay, Window xWindow, HWND hWnd) {
    PLATFORM_WINDOW_SURFACE surface{};
    if (!PlatformGetWindowSurface(hWnd, &surface) || surface.bitsPerPixel != 32)
        return;
    const int nScreen = DefaultScreen(pDisplay);
    XImage* pImage = XCreateImage(pDisplay, DefaultVisual(pDisplay, nScreen), 24, ZPixmap, 0,
                                  static_cast<char*>(const_cast<void*>(surface.pixels)), surface.width,
                                  surface.height, 32, surface.stride);
    if (!pImage)
        return;
    XPutImage(pDisplay, xWindow, DefaultGC(pDisplay, nScreen), pImage, 0, 0, 0, 0, surface.width,
              surface.height);
    pImage->data = nullptr; // the pixels stay the layer's
    XDestroyImage(pImage);
    XFlush(pDisplay);
}

// The tooltip control is a window of the layer too. While its tip is shown it is drawn on top of the
// mimic's pixels; when it goes or moves, the mimic is repainted where it was. True when it changed.
bool DrawToolTip(MimicHost& host, RECT& rcShown) {
    const HWND hTip = CDerOdeect::m_pToolTip ? CDerOdeect::m_pToolTip->GetSafeHwnd() : nullptr;
    PLATFORM_TOOLTIP_STATE state{};
    const bool bShown = PlatformGetToolTipState(hTip, &state) && state.bShown;
    const RECT rcNow = bShown ? state.rcTip : RECT{};
    const bool bChanged = !EqualRect(&rcNow, &rcShown);
    if (bChanged && !IsRectEmpty(&rcShown))
        host.InvalidateRect(&rcShown, TRUE);
    rcShown = rcNow;
    if (bShown) {
        host.DispatchMessages(); // the repaint under the old tip first
        CClientDC dc(&host);
        PlatformDrawToolTip(hTip, dc);
    }
    return bChanged;
}

} // namespace

int main(int argc, char** argv) {
    const int nCycles = argc > 1 ? std::atoi(argv[1]) : 0;
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay) {
        std::fprintf(stderr, "host-onscreen: cannot open the X display (DISPLAY)\n");
        return 1;
    }
    MimicHost host;
    if (!host.Open(kWidth, kHeight)) {
        std::fprintf(stderr, "host-onscreen: the layer or the library refused the mimic\n");
        return 1;
    }
    const Window xWindow =
        XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, kWidth, kHeight, 0, 0, 0);
    XSelectInput(pDisplay, xWindow, ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    Atom closeAtom = XInternAtom(pDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(pDisplay, xWindow, &closeAtom, 1);
    XStoreName(pDisplay, xWindow, "host");
    XMapWindow(pDisplay, xWindow);

    using Clock = std::chrono::steady_clock;
    Clock::time_point nextPoll = Clock::now();
    RECT rcTip{};
    bool bOpen = true;
    for (int nCycle = 1; bOpen && (nCycles <= 0 || nCycle <= nCycles);) {
        bool bExposed = false;
        while (XPending(pDisplay)) {
            XEvent event;
            XNextEvent(pDisplay, &event);
            const XButtonEvent& button = event.xbutton;
            if (event.type == Expose)
                bExposed = true;
            else if (event.type == ButtonPress && button.button == Button1)
                PlatformPostMouse(host, WM_LBUTTONDOWN, MK_LBUTTON, button.x, button.y);
            else if (event.type == ButtonRelease && button.button == Button1)
                PlatformPostMouse(host, WM_LBUTTONUP, 0, button.x, button.y);
            else if (event.type == MotionNotify)
                PlatformPostMouse(host, WM_MOUSEMOVE, event.xmotion.state & Button1Mask ? MK_LBUTTON : 0,
                                  event.xmotion.x, event.xmotion.y);
            else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeAtom)
                bOpen = false;
        }
        if (Clock::now() >= nextPoll) {
            host.Poll(nCycle++);
            nextPoll += std::chrono::seconds(1);
        }
        const bool bPainted = host.DispatchMessages() > 0;
        if (DrawToolTip(host, rcTip) || bPainted || bExposed)
            Present(pDisplay, xWindow, host);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(pDisplay);
    return 0;
}
