// The shared system cursors, as handles only: the layer has no pointer to draw them with.
#include <platform/Window.h>

#include <array>

namespace {

constexpr std::array<std::uintptr_t, 5> kSystemCursors{32512, 32513, 32514, 32515, 32646};

// Addresses of a private array: no other handle of the layer can have these values.
std::array<char, kSystemCursors.size()> g_cursorHandles{};
HCURSOR g_current = nullptr;

} // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (hInstance)
        return nullptr;
    const auto id = reinterpret_cast<std::uintptr_t>(lpCursorName);
    for (std::size_t i = 0; i < kSystemCursors.size(); ++i)
        if (kSystemCursors[i] == id)
            return reinterpret_cast<HCURSOR>(&g_cursorHandles[i]);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR previous = g_current;
    g_current = hCursor;
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}
