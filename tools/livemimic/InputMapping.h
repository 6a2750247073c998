// X input in the layer's terms: the key-state word of mouse messages, virtual keys, and the double
// click that X does not report by itself. Plain values, so the X sources and the tests share them.
#pragma once

#include <platform/Messages.h>

#include <cstdint>
#include <optional>

namespace livemimic {

// Virtual keys the layer's header leaves out, with the platform's values.
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_MINUS = 0xBD;

// X's modifier and button bits of an event's state (ShiftMask, ControlMask, Button1Mask ...).
struct XModifierBits {
    unsigned shift;
    unsigned control;
    unsigned button1;
    unsigned button2;
    unsigned button3;
};

// MK_ bits for an X state; pressedButton (1 to 3) is added and releasedButton removed, as the
// platform's message for that press or release carries them.
WPARAM mouseKeys(unsigned state, const XModifierBits& bits, int pressedButton = 0, int releasedButton = 0);

// The virtual key of an X key symbol, or nothing for keys the host ignores.
std::optional<UINT> virtualKey(unsigned long keysym);

// Tells a press that completes a double click: the same button again within the double-click time
// and 4 pixels of the first press. The press after a double click starts afresh.
class DoubleClickDetector {
public:
    explicit DoubleClickDetector(std::uint32_t doubleClickMs) : m_doubleClickMs(doubleClickMs) {}
    bool press(int button, std::uint32_t timeMs, int x, int y);

private:
    std::uint32_t m_doubleClickMs;
    int m_button = 0; // 0: no first press waiting
    std::uint32_t m_time = 0;
    int m_x = 0;
    int m_y = 0;
};

} // namespace livemimic
