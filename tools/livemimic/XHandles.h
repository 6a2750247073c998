// The Xlib objects of the host's X window, for the sources that talk to the X server. Only .cpp files
// include this, after every header of the layer: Xlib's macros (None, True, Bool, Status) would
// otherwise reach the layer's declarations.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace livemimic {

struct XWindowHandles {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    Atom deleteWindow = 0; // WM_DELETE_WINDOW: the window manager's close request
};

} // namespace livemimic
