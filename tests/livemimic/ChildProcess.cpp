#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace livetest {
namespace {

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string entry = *p;
        const std::string name = entry.substr(0, entry.find('='));
        if (!overrides.count(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides)
        env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const Spec& spec, std::string& error) {
    if (spec.argv.empty()) {
        error = "no program given";
        return nullptr;
    }
    int output[2] = {-1, -1};
    if (spec.readOutput && pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (spec.readOutput)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (spec.quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!spec.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, spec.workingDirectory.c_str());
    // Descriptors to keep lose their close-on-exec flag in the child only (dup2 onto themselves does
    // not clear it, so they go through a free number and back).
    for (int fd : spec.keepOpen) {
        posix_spawn_file_actions_adddup2(&actions, fd, 200);
        posix_spawn_file_actions_adddup2(&actions, 200, fd);
        posix_spawn_file_actions_addclose(&actions, 200);
    }
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = environmentWith(spec.env);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spec.readOutput)
        close(output[1]);
    if (rc != 0) {
        if (spec.readOutput)
            close(output[0]);
        error = "cannot start " + args[0] + ": " + std::strerror(rc);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, spec.readOutput ? output[0] : -1));
}

ChildProcess::~ChildProcess() {
    stop();
    if (m_outputFd >= 0)
        close(m_outputFd);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        if (m_outputFd < 0)
            return std::nullopt;
        pollfd watched{m_outputFd, POLLIN, 0};
        if (poll(&watched, 1, millisecondsLeft(deadline)) <= 0)
            return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(m_outputFd, chunk, sizeof chunk);
        if (n <= 0) {
            close(m_outputFd);
            m_outputFd = -1;
            return std::nullopt;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::optional<int> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    if (m_reaped)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            m_reaped = true;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
}

void ChildProcess::stop(std::chrono::milliseconds grace) {
    if (m_reaped)
        return;
    kill(m_pid, SIGTERM);
    if (waitExit(grace))
        return;
    kill(m_pid, SIGKILL);
    waitExit(5000ms);
}

bool runToEnd(const ChildProcess::Spec& spec, std::chrono::milliseconds timeout, std::string& error) {
    std::unique_ptr<ChildProcess> child = ChildProcess::start(spec, error);
    if (!child)
        return false;
    const std::optional<int> status = child->waitExit(timeout);
    if (!status) {
        error = spec.argv[0] + " did not end within " + std::to_string(timeout.count()) + " ms";
        return false;
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        error = spec.argv[0] + " failed (status " + std::to_string(*status) + ")";
        return false;
    }
    return true;
}

} // namespace livetest
