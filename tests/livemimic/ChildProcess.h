// A program the tests start and always stop again: standard output read line by line with a time
// limit, standard error passed through, terminated (then killed) when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace livetest {

using namespace std::chrono_literals;

class ChildProcess {
public:
    struct Spec {
        std::vector<std::string> argv;          // argv[0] is the program's path
        std::map<std::string, std::string> env; // added to (or replacing in) this process's environment
        std::string workingDirectory;           // empty: this process's
        bool readOutput = false;                // standard output through readLine, else /dev/null
        bool quiet = false;                     // standard error to /dev/null as well
        std::vector<int> keepOpen;              // descriptors the child inherits as they are
    };

    // Null with the reason in error when the program cannot be started.
    static std::unique_ptr<ChildProcess> start(const Spec& spec, std::string& error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // The next line of standard output, or nothing when none came within timeout or the output ended.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // The exit status (as waitpid reports it) when the program ended within timeout.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    // SIGTERM, and SIGKILL when it has not ended after grace.
    void stop(std::chrono::milliseconds grace = 3000ms);

private:
    ChildProcess(pid_t pid, int outputFd) : m_pid(pid), m_outputFd(outputFd) {}

    pid_t m_pid;
    int m_outputFd;
    bool m_reaped = false;
    std::string m_buffer;
};

// Runs a program to its end within timeout: true when it exited with 0.
bool runToEnd(const ChildProcess::Spec& spec, std::chrono::milliseconds timeout, std::string& error);

} // namespace livetest
