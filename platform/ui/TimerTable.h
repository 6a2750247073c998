// The timers that are set: window timers by (window, id), thread timers by the ids they were given.
#pragma once

#include <platform/Messages.h>
#include <platform/Timers.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    std::uint64_t interval = 0;
    std::uint64_t nextExpiry = 0; // the first expiry not yet delivered
    TIMERPROC proc = nullptr;
};

class TimerTable {
public:
    static TimerTable& instance();

    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool kill(HWND hwnd, UINT_PTR id);
    void killAll(HWND hwnd);
    bool isLive(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

    // The earliest due timer whose window passes `accept`, as its WM_TIMER; with `remove` the pending
    // expiries count as delivered.
    template <typename Accept> std::optional<MSG> takeDue(std::uint64_t now, bool remove, Accept accept);
    // The earliest expiry to come; nothing without timers.
    std::optional<std::uint64_t> nextExpiry() const;

private:
    std::vector<Timer> m_timers; // in the order they were set
    UINT_PTR m_nextThreadId = 0x7FF0;
};

template <typename Accept>
std::optional<MSG> TimerTable::takeDue(std::uint64_t now, bool remove, Accept accept) {
    Timer* due = nullptr;
    for (Timer& t : m_timers)
        if (t.nextExpiry <= now && accept(t.hwnd) && (!due || t.nextExpiry < due->nextExpiry))
            due = &t;
    if (!due)
        return std::nullopt;
    MSG msg{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), 0, {0, 0}};
    if (remove) // every expiry up to now is delivered with this one message
        due->nextExpiry += ((now - due->nextExpiry) / due->interval + 1) * due->interval;
    return msg;
}

} // namespace ui
