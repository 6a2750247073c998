// The programs the field-bus tests talk to, each started on 127.0.0.1 (or a pseudo-terminal pair) and
// stopped when its object goes: Debian's pymodbus servers (peers/modbus_peer.py, run by the system's
// Python, which sees Debian's packages), a server that never answers, plantsim, and socat's pty pairs.
#pragma once

#include "ChildProcess.h"

#include "Model.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fieldbustest {

inline constexpr char kSystemPython[] = "/usr/bin/python3";

// Why the peers cannot run here (a missing program or Python module), or empty.
std::string missingPeer(const std::vector<std::string>& programs, bool needsPymodbus);

struct Server {
    std::unique_ptr<livetest::ChildProcess> process;
    int port = 0; // TCP servers
};

// modbus_peer.py with the arguments (mode first); nothing with the reason in error.
std::optional<Server> startPeer(const std::vector<std::string>& args, std::string& error);
// plantsim on the database with the arguments; a TCP server's port is read from its first line.
std::optional<Server> startPlantsim(const std::filesystem::path& database,
                                    const std::vector<std::string>& args, std::string& error);

// A loopback port on which nothing listens (bound and closed again).
int closedPort();

// Two connected pseudo-terminals, a and b, made by socat; stopped with the object.
class PtyPair {
public:
    static std::unique_ptr<PtyPair> open(const std::filesystem::path& directory, std::string& error);
    std::string a() const { return m_a.string(); }
    std::string b() const { return m_b.string(); }

private:
    std::unique_ptr<livetest::ChildProcess> m_socat;
    std::filesystem::path m_a, m_b;
};

fieldbus::Device tcpDevice(const std::string& address, int port, int unit, int timeoutMs = 500);

// Copies the sample plant's database to target with every tcp device moved to port.
void copySampleOnPort(const std::filesystem::path& target, int port);

} // namespace fieldbustest
