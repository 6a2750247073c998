// The live mimic as a user meets it: the host started on an X display of the test's own, driven by
// real X input from xdotool, watched through its event lines (--trace) and through screenshots.
#pragma once

#include "ChildProcess.h"
#include "Screenshot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace livetest {

// A parameter view's tool as the host lists it: "tool ID L T R B TEXT".
struct Tool {
    int id = 0;
    Rect rect;
    std::string text;
};

class LiveSession {
public:
    // Starts the host with extra arguments on display and waits for it to be ready; null with the
    // reason in error otherwise.
    static std::unique_ptr<LiveSession> start(const std::string& display,
                                              const std::vector<std::string>& args, std::string& error);
    ~LiveSession();

    unsigned long window() const { return m_window; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The height of the view above the status line.
    int viewHeight() const { return m_viewHeight; }
    const std::vector<Tool>& tools() const { return m_tools; }
    // The tool whose text starts with the address text.
    std::optional<Tool> tool(const std::string& address) const;

    // The next event line that starts with prefix (the lines before it are kept in the log), or
    // nothing within timeout. Tool lines update tools() as they pass.
    std::optional<std::string> waitFor(const std::string& prefix,
                                       std::chrono::milliseconds timeout = 15000ms);
    // Runs xdotool with the arguments on the session's display: "" or the problem.
    std::string xdotool(const std::vector<std::string>& args);
    // Moves the pointer to a point of the host window.
    std::string pointAt(int x, int y);
    // Screenshots until accept says yes or timeout passes; the last one either way.
    Image screenshotWhen(const std::function<bool(const Image&)>& accept,
                         std::chrono::milliseconds timeout = 10000ms);
    Image screenshot();
    // Every event line read so far, in order, and as one text for failure messages.
    const std::vector<std::string>& lines() const { return m_lines; }
    std::string log() const;
    // Asks the host to quit ('q') and waits for it: the exit status, or nothing when it hung.
    std::optional<int> quit();

private:
    LiveSession(std::unique_ptr<ChildProcess> host, std::unique_ptr<XScreen> screen, std::string display)
        : m_host(std::move(host)), m_screen(std::move(screen)), m_display(std::move(display)) {}
    void note(const std::string& line);

    std::unique_ptr<ChildProcess> m_host;
    std::unique_ptr<XScreen> m_screen;
    std::string m_display;
    unsigned long m_window = 0;
    int m_width = 0;
    int m_height = 0;
    int m_viewHeight = 0;
    std::vector<Tool> m_tools;
    std::vector<std::string> m_lines;
};

} // namespace livetest
