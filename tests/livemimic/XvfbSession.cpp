#include "XvfbSession.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace livetest {

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

std::unique_ptr<XvfbSession> XvfbSession::start(int width, int height, std::string& error) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) {
        error = "Xvfb is not installed (Debian: xvfb)";
        return nullptr;
    }
    int told[2];
    if (pipe2(told, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    ChildProcess::Spec spec;
    spec.argv = {xvfb,        "-displayfd", std::to_string(told[1]),
                 "-nolisten", "tcp",        "-noreset",
                 "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24"};
    spec.keepOpen = {told[1]};
    spec.quiet = true; // it tells of every display number it finds taken
    std::unique_ptr<ChildProcess> server = ChildProcess::start(spec, error);
    close(told[1]);
    if (!server) {
        close(told[0]);
        return nullptr;
    }
    // Xvfb writes the display number it took once it listens.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd watched{told[0], POLLIN, 0};
        if (poll(&watched, 1, 200) <= 0)
            continue;
        char chunk[32];
        const ssize_t n = read(told[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        number.append(chunk, static_cast<std::size_t>(n));
    }
    close(told[0]);
    if (number.find('\n') == std::string::npos) {
        error = "Xvfb did not report a display within 15 s";
        return nullptr;
    }
    const std::string display = ":" + number.substr(0, number.find('\n'));
    // The server answers before the time limit, or the session fails.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* d = XOpenDisplay(display.c_str())) {
            XCloseDisplay(d);
            return std::unique_ptr<XvfbSession>(new XvfbSession(std::move(server), display));
        }
        std::this_thread::sleep_for(100ms);
    }
    error = "Xvfb on " + display + " does not accept connections";
    return nullptr;
}

} // namespace livetest
