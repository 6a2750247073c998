#include "ui/Clock.h"

#include <chrono>

namespace ui {

Clock::Clock() : m_realAtBase(realElapsed()) {}

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

std::uint64_t Clock::realElapsed() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t Clock::now() const {
    return m_manual ? m_manualNow : m_base + (realElapsed() - m_realAtBase);
}

void Clock::useManual() {
    if (m_manual)
        return;
    m_manualNow = now();
    m_manual = true;
}

void Clock::useReal() {
    if (!m_manual)
        return;
    m_base = m_manualNow;
    m_realAtBase = realElapsed();
    m_manual = false;
}

bool Clock::advance(std::uint64_t ms) {
    if (!m_manual)
        return false;
    m_manualNow += ms;
    return true;
}

} // namespace ui
