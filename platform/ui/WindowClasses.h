// The registered window classes, by name (ASCII letters compared without case) and by atom.
#pragma once

#include <platform/Window.h>

#include <string>

namespace ui {

struct WindowClass {
    WNDCLASS wc{}; // lpszClassName and lpszMenuName point into the strings below
    std::string name;
    std::string menuName; // empty: none (or an integer resource id kept in wc)
    ATOM atom = 0;
};

// The class named by a string or an integer atom (MAKEINTATOM); null when unknown.
const WindowClass* findClass(LPCSTR nameOrAtom);

} // namespace ui
