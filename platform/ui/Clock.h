// The clock of timers and GetTickCount: real time, or a manual clock that only a test moves.
#pragma once

#include <cstdint>

namespace ui {

class Clock {
public:
    static Clock& instance();

    // Milliseconds; never goes back, also across switches between the two modes.
    std::uint64_t now() const;
    bool manual() const { return m_manual; }
    void useManual();
    void useReal();
    bool advance(std::uint64_t ms);

private:
    Clock();
    std::uint64_t realElapsed() const;

    bool m_manual = false;
    std::uint64_t m_manualNow = 0;
    // In real time: now = m_base + (elapsed real time - m_realAtBase).
    std::uint64_t m_base = 0;
    std::uint64_t m_realAtBase = 0;
};

} // namespace ui
