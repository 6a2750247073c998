#include "ui/WindowTable.h"

#include "gdi/DeviceContext.h"
#include "gdi/Display.h"

#include <platform/LastError.h>

#include <algorithm>

namespace ui {
namespace {

HDC windowClientDC(HWND hWnd) {
    Window* w = windowOf(hWnd);
    if (!w)
        return nullptr;
    return gdi::createSurfaceDC(w->surface, w->surface->pixels.bounds(), hWnd, true);
}

} // namespace

WindowTable::WindowTable() {
    gdi::setWindowDcProvider(&windowClientDC);
}

WindowTable& WindowTable::instance() {
    // Never destroyed: window objects that outlive main still ask for their windows.
    static auto* table = new WindowTable;
    return *table;
}

Window* WindowTable::find(HWND hWnd) {
    auto it = m_windows.find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == m_windows.end() ? nullptr : it->second.get();
}

Window& WindowTable::add(std::unique_ptr<Window> window) {
    const std::uintptr_t key = m_next;
    m_next += 2;
    window->handle = reinterpret_cast<HWND>(key);
    return *(m_windows[key] = std::move(window));
}

void WindowTable::remove(HWND hWnd) {
    m_windows.erase(reinterpret_cast<std::uintptr_t>(hWnd));
}

std::vector<HWND> WindowTable::handles() const {
    std::vector<HWND> out;
    out.reserve(m_windows.size());
    for (const auto& [key, w] : m_windows)
        out.push_back(w->handle);
    return out;
}

std::vector<HWND> WindowTable::childrenOf(HWND parent) const {
    std::vector<HWND> out;
    for (const auto& [key, w] : m_windows)
        if (w->isChild() && w->parent == parent)
            out.push_back(w->handle);
    return out;
}

std::vector<HWND> WindowTable::ownedBy(HWND owner) const {
    std::vector<HWND> out;
    for (const auto& [key, w] : m_windows)
        if (!w->isChild() && w->parent == owner)
            out.push_back(w->handle);
    return out;
}

bool WindowTable::anyOfClass(const WindowClass* windowClass) const {
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [&](const auto& entry) { return entry.second->windowClass == windowClass; });
}

Window* windowOf(HWND hWnd) {
    Window* w = hWnd ? WindowTable::instance().find(hWnd) : nullptr;
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

gdi::SurfacePtr makeSurface(int width, int height) {
    const auto side = [](int v) { return std::clamp(v, 0, gdi::Display::kMaxSide); };
    return std::make_shared<gdi::Surface>(side(width), side(height), gdi::Display::instance().deviceFormat());
}

} // namespace ui
