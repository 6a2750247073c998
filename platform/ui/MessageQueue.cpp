#include "ui/MessageQueue.h"

#include "ui/Clock.h"
#include "ui/TimerTable.h"
#include "ui/WindowTable.h"

#include <platform/Timers.h>
#include <platform/Window.h>

#include <algorithm>

namespace ui {
namespace {

const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

bool windowPasses(HWND hwnd, HWND filter) {
    if (!filter)
        return true;
    if (filter == kThreadOnly)
        return hwnd == nullptr;
    return hwnd == filter;
}

bool messagePasses(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0)
        return true;
    return message >= min && message <= max;
}

bool takeFrom(std::deque<MSG>& queue, MSG& out, HWND filter, UINT min, UINT max, bool remove) {
    auto it = std::find_if(queue.begin(), queue.end(), [&](const MSG& m) {
        return windowPasses(m.hwnd, filter) && messagePasses(m.message, min, max);
    });
    if (it == queue.end())
        return false;
    out = *it;
    if (remove)
        queue.erase(it);
    return true;
}

bool paintFor(MSG& out, HWND filter, UINT min, UINT max) {
    if (!messagePasses(WM_PAINT, min, max))
        return false;
    WindowTable& table = WindowTable::instance();
    for (HWND hwnd : table.handles()) {
        Window* w = table.find(hwnd);
        if (w && w->hasUpdate() && !w->destroying && windowPasses(hwnd, filter) && IsWindowVisible(hwnd)) {
            out = MSG{hwnd, WM_PAINT, 0, 0, 0, {0, 0}};
            stamp(out);
            return true;
        }
    }
    return false;
}

bool timerFor(MSG& out, HWND filter, UINT min, UINT max, bool remove) {
    if (!messagePasses(WM_TIMER, min, max))
        return false;
    auto msg = TimerTable::instance().takeDue(Clock::instance().now(), remove,
                                              [&](HWND hwnd) { return windowPasses(hwnd, filter); });
    if (!msg)
        return false;
    out = *msg;
    stamp(out);
    return true;
}

} // namespace

MessageQueue& MessageQueue::instance() {
    static auto* queue = new MessageQueue; // never destroyed, like the window table
    return *queue;
}

void MessageQueue::post(const MSG& msg) {
    m_posted.push_back(msg);
}

void MessageQueue::postInput(const MSG& msg) {
    m_input.push_back(msg);
}

void MessageQueue::postFirst(const MSG& msg) {
    m_posted.push_front(msg);
}

void MessageQueue::requestQuit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

bool MessageQueue::fetch(MSG& out, HWND filter, UINT min, UINT max, bool remove) {
    bool found =
        takeFrom(m_posted, out, filter, min, max, remove) || takeFrom(m_input, out, filter, min, max, remove);
    if (!found && m_quit) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_exitCode), 0, 0, {0, 0}};
        stamp(out);
        m_quit = !remove;
        found = true;
    }
    found = found || paintFor(out, filter, min, max) || timerFor(out, filter, min, max, remove);
    if (found)
        m_last = out;
    return found;
}

void MessageQueue::purge(HWND hwnd) {
    const auto forWindow = [&](const MSG& m) { return m.hwnd == hwnd; };
    std::erase_if(m_posted, forWindow);
    std::erase_if(m_input, forWindow);
}

void stamp(MSG& msg) {
    msg.time = GetTickCount();
    GetCursorPos(&msg.pt);
}

} // namespace ui
