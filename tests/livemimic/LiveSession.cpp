#include "LiveSession.h"

#include "XvfbSession.h"

#include <sstream>
#include <thread>

namespace livetest {

std::unique_ptr<LiveSession> LiveSession::start(const std::string& display,
                                                const std::vector<std::string>& args, std::string& error) {
    const std::string binary = DERODE_BINARY_DIR;
    ChildProcess::Spec spec;
    spec.argv = {binary + "/tools/livemimic/livemimic",
                 "--trace",
                 "--db",
                 binary + "/samples/plant/ri32.sqlite",
                 "--display",
                 display,
                 "--mimic",
                 "Plant"};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    // The sample's settings, beside its database.
    spec.env["WINDIR"] = binary + "/samples/plant";
    spec.workingDirectory = binary;
    spec.readOutput = true;
    std::unique_ptr<ChildProcess> host = ChildProcess::start(spec, error);
    if (!host)
        return nullptr;
    std::unique_ptr<XScreen> screen = XScreen::open(display, error);
    if (!screen)
        return nullptr;
    std::unique_ptr<LiveSession> session(new LiveSession(std::move(host), std::move(screen), display));
    const std::optional<std::string> ready = session->waitFor("ready ", 60000ms);
    if (!ready) {
        error = "the host did not get ready within 60 s; its lines:\n" + session->log();
        return nullptr;
    }
    std::istringstream fields(ready->substr(6));
    fields >> session->m_window >> session->m_width >> session->m_height >> session->m_viewHeight;
    return session;
}

LiveSession::~LiveSession() = default;

std::optional<Tool> LiveSession::tool(const std::string& address) const {
    for (const Tool& t : m_tools)
        if (t.text.rfind(address, 0) == 0)
            return t;
    return std::nullopt;
}

void LiveSession::note(const std::string& line) {
    m_lines.push_back(line);
    if (line.rfind("mimic ", 0) == 0) // another mimic: its tools follow
        m_tools.clear();
    if (line.rfind("tool ", 0) != 0)
        return;
    Tool t;
    std::istringstream fields(line.substr(5));
    fields >> t.id >> t.rect.left >> t.rect.top >> t.rect.right >> t.rect.bottom;
    std::getline(fields >> std::ws, t.text);
    for (Tool& known : m_tools)
        if (known.id == t.id) {
            known = t;
            return;
        }
    m_tools.push_back(t);
}

std::optional<std::string> LiveSession::waitFor(const std::string& prefix,
                                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const std::optional<std::string> line = m_host->readLine(left);
        if (!line)
            return std::nullopt;
        note(*line);
        if (line->rfind(prefix, 0) == 0)
            return line;
    }
}

std::string LiveSession::xdotool(const std::vector<std::string>& args) {
    const std::string program = findProgram("xdotool");
    if (program.empty())
        return "xdotool is not installed";
    ChildProcess::Spec spec;
    spec.argv = {program};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.env["DISPLAY"] = m_display;
    std::string error;
    return runToEnd(spec, 10000ms, error) ? "" : error;
}

std::string LiveSession::pointAt(int x, int y) {
    return xdotool({"mousemove", "--window", std::to_string(m_window), std::to_string(x), std::to_string(y)});
}

Image LiveSession::screenshot() {
    return m_screen->grab(m_window);
}

Image LiveSession::screenshotWhen(const std::function<bool(const Image&)>& accept,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Image shot = screenshot();
        if (accept(shot) || std::chrono::steady_clock::now() >= deadline)
            return shot;
        std::this_thread::sleep_for(50ms);
    }
}

std::string LiveSession::log() const {
    std::string text;
    for (const std::string& line : m_lines)
        text += "  " + line + "\n";
    return text;
}

std::optional<int> LiveSession::quit() {
    if (!xdotool({"key", "q"}).empty())
        return std::nullopt;
    waitFor("closed", 10000ms);
    return m_host->waitExit(10000ms);
}

} // namespace livetest
