#include "ui/Clock.h"
#include "ui/TimerTable.h"
#include "ui/WindowTable.h"

#include <platform/LastError.h>
#include <platform/Messages.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ui {

TimerTable& TimerTable::instance() {
    static auto* table = new TimerTable; // never destroyed, like the window table
    return *table;
}

UINT_PTR TimerTable::set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    const std::uint64_t interval = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (!hwnd)
        id = m_nextThreadId++;
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer& t = it != m_timers.end() ? *it : m_timers.emplace_back();
    t = Timer{hwnd, id, interval, Clock::instance().now() + interval, proc};
    if (!hwnd)
        return id;
    return id != 0 ? id : 1;
}

bool TimerTable::kill(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void TimerTable::killAll(HWND hwnd) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerTable::isLive(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

std::optional<std::uint64_t> TimerTable::nextExpiry() const {
    if (m_timers.empty())
        return std::nullopt;
    return std::min_element(m_timers.begin(), m_timers.end(),
                            [](const Timer& a, const Timer& b) { return a.nextExpiry < b.nextExpiry; })
        ->nextExpiry;
}

} // namespace ui

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd && !ui::windowOf(hWnd))
        return 0;
    return ui::TimerTable::instance().set(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    if (!ui::TimerTable::instance().kill(hWnd, uIDEvent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(ui::Clock::instance().now());
}

void Sleep(DWORD dwMilliseconds) {
    ui::Clock& clock = ui::Clock::instance();
    if (clock.manual())
        clock.advance(dwMilliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

UINT GetDoubleClickTime() {
    return 500;
}

void PlatformUseManualClock() {
    ui::Clock::instance().useManual();
}

void PlatformUseRealClock() {
    ui::Clock::instance().useReal();
}

BOOL PlatformIsManualClock() {
    return ui::Clock::instance().manual() ? TRUE : FALSE;
}

BOOL PlatformAdvanceClock(DWORD dwMilliseconds) {
    return ui::Clock::instance().advance(dwMilliseconds) ? TRUE : FALSE;
}

DWORD PlatformTimeToNextTimer() {
    const auto next = ui::TimerTable::instance().nextExpiry();
    if (!next)
        return INFINITE;
    const std::uint64_t now = ui::Clock::instance().now();
    if (*next <= now)
        return 0;
    return static_cast<DWORD>(std::min<std::uint64_t>(*next - now, INFINITE - 1));
}
