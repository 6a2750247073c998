// The message queue of the user-interface thread: posted messages, injected input and the quit
// request; WM_PAINT and WM_TIMER are made when the queue is read.
#pragma once

#include <platform/Messages.h>

#include <deque>

namespace ui {

class MessageQueue {
public:
    static MessageQueue& instance();

    void post(const MSG& msg);
    void postInput(const MSG& msg);
    // Ahead of everything posted (the character a key translates to comes next).
    void postFirst(const MSG& msg);
    void requestQuit(int exitCode);

    // The next message in the documented order, if any; `filter` is NULL, (HWND)-1 or a valid window.
    bool fetch(MSG& out, HWND filter, UINT min, UINT max, bool remove);
    // Drops what is queued for a window that goes away.
    void purge(HWND hwnd);

    const MSG& last() const { return m_last; }

private:
    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    bool m_quit = false;
    int m_exitCode = 0;
    MSG m_last{};
};

// Time and cursor position stamped on a message as it is queued.
void stamp(MSG& msg);

} // namespace ui
