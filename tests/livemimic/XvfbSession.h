// An X server of the test's own: Xvfb on the first free display number (it chooses and tells it),
// stopped with the session.
#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

namespace livetest {

class XvfbSession {
public:
    // Null with the reason in error when Xvfb is missing or does not come up within the time limit.
    static std::unique_ptr<XvfbSession> start(int width, int height, std::string& error);
    ~XvfbSession() = default;

    // ":N".
    const std::string& display() const { return m_display; }

private:
    XvfbSession(std::unique_ptr<ChildProcess> server, std::string display)
        : m_server(std::move(server)), m_display(std::move(display)) {}

    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};

// The path of a program on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

} // namespace livetest
