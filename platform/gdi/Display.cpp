#include "gdi/Display.h"

#include <algorithm>

namespace gdi {

Display& Display::instance() {
    static Display* display = new Display; // lives as long as the handle table, which never goes
    return *display;
}

void Display::setMode(DisplayMode mode) {
    m_mode = mode;
    m_screen.reset();
    m_palette.reset();
}

void Display::setSize(int width, int height) {
    m_width = std::clamp(width, 1, kMaxSide);
    m_height = std::clamp(height, 1, kMaxSide);
    m_screen.reset();
}

const SurfacePtr& Display::screen() {
    if (!m_screen) {
        m_screen = std::make_shared<Surface>(m_width, m_height, deviceFormat());
        m_screen->pixels.fill(hasPalette() ? 255u : 0xFFFFFFu);
    }
    return m_screen;
}

} // namespace gdi
