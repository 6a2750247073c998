#include "XWindow.h"

#include <cstdlib>

#include "XHandles.h"

namespace livemimic {
namespace {

// Events the host reads: input, exposure, size changes and leaving the window.
constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | StructureNotifyMask | LeaveWindowMask;

// ZPixmap images of the depth have 32 bits a pixel: the only layout the presenter writes.
bool hasThirtyTwoBitPixels(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].bits_per_pixel == 32)
            found = true;
    if (formats)
        XFree(formats);
    return found;
}

} // namespace

XWindow::XWindow(std::unique_ptr<XWindowHandles> handles, PixelFormat format)
    : m_handles(std::move(handles)), m_format(format) {}

std::unique_ptr<XWindow> XWindow::open(const std::string& displayName, int width, int height,
                                       const std::string& title, std::string& error) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) {
        const char* fromEnvironment = std::getenv("DISPLAY");
        if (displayName.empty() && (!fromEnvironment || !*fromEnvironment))
            error = "no X display: DISPLAY is not set (give one with --display NAME)";
        else
            error = "cannot open the X display \"" +
                    (displayName.empty() ? std::string(fromEnvironment) : displayName) + "\"" +
                    (displayName.empty() ? " (from DISPLAY)" : "") + ": is an X server running there?";
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    XVisualInfo found{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &found) || !hasThirtyTwoBitPixels(display, 24)) {
        XCloseDisplay(display);
        error = "the X display has no 24-bit true-colour visual with 32-bit pixels";
        return nullptr;
    }
    const PixelFormat format(found.red_mask, found.green_mask, found.blue_mask);
    if (!format.valid()) {
        XCloseDisplay(display);
        error = "the X display's true-colour visual has colour masks this host cannot use";
        return nullptr;
    }

    auto handles = std::make_unique<XWindowHandles>();
    handles->display = display;
    handles->visual = found.visual;
    handles->depth = found.depth;
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), found.visual, AllocNone);
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.event_mask = kEventMask;
    handles->window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, found.depth, InputOutput, found.visual,
                                    CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    handles->gc = XCreateGC(display, handles->window, 0, nullptr);
    handles->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, handles->window, &handles->deleteWindow, 1);
    // The host paints everything itself: no background fill by the server between exposures.
    XSetWindowBackgroundPixmap(display, handles->window, None);

    auto window = std::unique_ptr<XWindow>(new XWindow(std::move(handles), format));
    window->setTitle(title);
    XMapWindow(display, window->m_handles->window);
    XFlush(display);
    return window;
}

XWindow::~XWindow() {
    Display* display = m_handles->display;
    XFreeGC(display, m_handles->gc);
    XDestroyWindow(display, m_handles->window);
    XCloseDisplay(display);
}

int XWindow::connectionFd() const {
    return ConnectionNumber(m_handles->display);
}

unsigned long XWindow::windowId() const {
    return m_handles->window;
}

void XWindow::setTitle(const std::string& title) {
    XStoreName(m_handles->display, m_handles->window, title.c_str());
}

void XWindow::flush() {
    XFlush(m_handles->display);
}

} // namespace livemimic
