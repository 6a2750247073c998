// The windows that exist, by handle. A handle is a number never given out twice, so a stale handle
// finds nothing; the table is ordered by handle, which is the order of creation.
#pragma once

#include "gdi/Surface.h"

#include <platform/Window.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct WindowClass;

struct ScrollBar {
    int min = 0;
    int max = 100;
    int pos = 0;
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the parent of a child window, the owner of any other
    HINSTANCE instance = nullptr;
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    std::string text;
    POINT origin{0, 0};      // client top-left: screen coordinates, or the parent's client coordinates
    gdi::SurfacePtr surface; // the client area's pixels
    RECT update{0, 0, 0, 0}; // bounding rectangle of the update region; empty: none
    bool erasePending = false;
    ScrollBar scroll[2];
    bool destroying = false;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    int width() const { return surface ? surface->width() : 0; }
    int height() const { return surface ? surface->height() : 0; }
    RECT clientRect() const { return {0, 0, width(), height()}; }
    bool hasUpdate() const { return update.right > update.left && update.bottom > update.top; }
};

class WindowTable {
public:
    static WindowTable& instance();

    Window* find(HWND hWnd);
    // Takes the window and gives it its handle.
    Window& add(std::unique_ptr<Window> window);
    void remove(HWND hWnd);

    // Handles in creation order (a copy: callers may create and destroy windows meanwhile).
    std::vector<HWND> handles() const;
    std::vector<HWND> childrenOf(HWND parent) const;
    std::vector<HWND> ownedBy(HWND owner) const;
    bool anyOfClass(const WindowClass* windowClass) const;

private:
    WindowTable();

    std::map<std::uintptr_t, std::unique_ptr<Window>> m_windows;
    std::uintptr_t m_next = 0x10010;
};

// Looks a handle up; sets ERROR_INVALID_WINDOW_HANDLE when it names no window.
Window* windowOf(HWND hWnd);

// Makes a surface of the display's format; sides are kept within 0 ... the display's maximum.
gdi::SurfacePtr makeSurface(int width, int height);

} // namespace ui
