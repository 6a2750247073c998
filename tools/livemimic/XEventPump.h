// The host's way of waiting while the layer's queue is empty: it reads the X connection and turns
// what came into the layer's input (mouse and keys injected for the host window, the wheel, size
// changes and the close request posted to it). The layer calls it from GetMessage, also inside the
// tracker's modal loop, so a drag gets its mouse moves the same way.
#pragma once

#include "InputMapping.h"
#include "XWindow.h"

#include <platform/WinTypes.h>

#include <functional>

union _XEvent;

namespace livemimic {

class XEventPump {
public:
    struct Handlers {
        std::function<void()> idle;              // before each wait: the host shows what is pending
        std::function<void(const RECT&)> expose; // an area of the X window must be shown again
    };

    XEventPump(XWindow& xWindow, HWND hWnd, Handlers handlers);
    ~XEventPump(); // uninstalls itself when installed
    XEventPump(const XEventPump&) = delete;
    XEventPump& operator=(const XEventPump&) = delete;

    // Makes this pump the layer's wait procedure.
    void install();
    // Runs the idle handler, waits up to timeoutMs (INFINITE: until something comes) for X events and
    // hands on everything queued.
    void wait(DWORD timeoutMs);

private:
    void handleQueued();
    void handle(_XEvent& event);

    XWindow& m_xWindow;
    HWND m_hWnd;
    Handlers m_handlers;
    DoubleClickDetector m_clicks;
    int m_width = 0; // the X window's size as last reported
    int m_height = 0;
    bool m_installed = false;
};

} // namespace livemimic
