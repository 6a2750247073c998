#include "InputMapping.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace livemimic {
namespace {

WPARAM buttonKey(int button) {
    switch (button) {
    case 1:
        return MK_LBUTTON;
    case 2:
        return MK_MBUTTON;
    case 3:
        return MK_RBUTTON;
    default:
        return 0;
    }
}

} // namespace

WPARAM mouseKeys(unsigned state, const XModifierBits& bits, int pressedButton, int releasedButton) {
    WPARAM keys = 0;
    if (state & bits.shift)
        keys |= MK_SHIFT;
    if (state & bits.control)
        keys |= MK_CONTROL;
    if (state & bits.button1)
        keys |= MK_LBUTTON;
    if (state & bits.button2)
        keys |= MK_MBUTTON;
    if (state & bits.button3)
        keys |= MK_RBUTTON;
    keys |= buttonKey(pressedButton);
    keys &= ~buttonKey(releasedButton);
    return keys;
}

std::optional<UINT> virtualKey(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<UINT>('0' + (keysym - XK_0));
    switch (keysym) {
    case XK_Escape:
        return VK_ESCAPE;
    case XK_Return:
        return VK_RETURN;
    case XK_BackSpace:
        return VK_BACK;
    case XK_Tab:
        return VK_TAB;
    case XK_space:
        return VK_SPACE;
    case XK_Left:
        return VK_LEFT;
    case XK_Right:
        return VK_RIGHT;
    case XK_Up:
        return VK_UP;
    case XK_Down:
        return VK_DOWN;
    case XK_Page_Up:
        return VK_PRIOR;
    case XK_Page_Down:
        return VK_NEXT;
    case XK_Home:
        return VK_HOME;
    case XK_End:
        return VK_END;
    case XK_plus:
    case XK_equal:
        return VK_OEM_PLUS;
    case XK_minus:
        return VK_OEM_MINUS;
    case XK_KP_Add:
        return VK_ADD;
    case XK_KP_Subtract:
        return VK_SUBTRACT;
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CONTROL;
    default:
        return std::nullopt;
    }
}

bool DoubleClickDetector::press(int button, std::uint32_t timeMs, int x, int y) {
    // Unsigned difference: X server times wrap like the platform's tick count.
    const bool isDouble = m_button == button && timeMs - m_time <= m_doubleClickMs &&
                          std::abs(x - m_x) <= 4 && std::abs(y - m_y) <= 4;
    if (isDouble) {
        m_button = 0;
        return true;
    }
    m_button = button;
    m_time = timeMs;
    m_x = x;
    m_y = y;
    return false;
}

} // namespace livemimic
