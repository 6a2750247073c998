// The host's window on the X server: the connection, one top-level window with a true-colour visual
// of 32 bits a pixel, and its close request. Xlib's types stay in the X sources (XHandles.h).
#pragma once

#include "PixelFormat.h"

#include <memory>
#include <string>

namespace livemimic {

struct XWindowHandles;

class XWindow {
public:
    // Connects to the display (an empty name: $DISPLAY), and creates and maps a window of the given
    // size. Null with the reason in error when there is no display or no usable visual.
    static std::unique_ptr<XWindow> open(const std::string& displayName, int width, int height,
                                         const std::string& title, std::string& error);
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    const XWindowHandles& handles() const { return *m_handles; }
    const PixelFormat& format() const { return m_format; }
    // The connection's file descriptor, to wait on.
    int connectionFd() const;
    // The X id of the window (for xdotool and screenshots).
    unsigned long windowId() const;
    void setTitle(const std::string& title);
    // Sends what Xlib buffered.
    void flush();

private:
    XWindow(std::unique_ptr<XWindowHandles> handles, PixelFormat format);

    std::unique_ptr<XWindowHandles> m_handles;
    PixelFormat m_format;
};

} // namespace livemimic
