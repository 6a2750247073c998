#include "Peers.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace fieldbustest {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 15000ms;

const std::string kPeerScript = std::string(DERODE_SOURCE_DIR) + "/tests/fieldbus/peers/modbus_peer.py";

std::string firstWordAfter(const std::string& line, const std::string& prefix) {
    const std::size_t at = line.find(prefix);
    return at == std::string::npos ? "" : line.substr(at + prefix.size());
}

std::optional<Server> started(livetest::ChildProcess::Spec spec, const std::string& marker,
                              std::string& error) {
    spec.readOutput = true;
    Server server;
    server.process = livetest::ChildProcess::start(spec, error);
    if (!server.process)
        return std::nullopt;
    const std::optional<std::string> line = server.process->readLine(kStartTimeout);
    if (!line || line->find(marker) == std::string::npos) {
        error = spec.argv[0] + " did not start: " + line.value_or("(no output)");
        return std::nullopt;
    }
    const std::string rest = firstWordAfter(*line, marker);
    const std::size_t colon = rest.rfind(':');
    server.port = std::atoi(rest.substr(colon == std::string::npos ? 0 : colon + 1).c_str());
    return server;
}

} // namespace

std::string missingPeer(const std::vector<std::string>& programs, bool needsPymodbus) {
    for (const std::string& program : programs)
        if (access(program.c_str(), X_OK) != 0)
            return program + " is not installed (scripts/install-deps.sh installs it)";
    if (needsPymodbus) {
        std::string error;
        if (access(kSystemPython, X_OK) != 0 ||
            !livetest::runToEnd(
                {{kSystemPython, "-c", "import pymodbus.server, serial_asyncio"}, {}, "", false, true},
                10000ms, error))
            return "Debian's python3-pymodbus (with python3-serial-asyncio) is not installed for "
                   "/usr/bin/python3";
    }
    return "";
}

std::optional<Server> startPeer(const std::vector<std::string>& args, std::string& error) {
    livetest::ChildProcess::Spec spec;
    spec.argv = {kSystemPython, kPeerScript};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.quiet = true;
    return started(spec, "listening ", error);
}

std::optional<Server> startPlantsim(const std::filesystem::path& database,
                                    const std::vector<std::string>& args, std::string& error) {
    livetest::ChildProcess::Spec spec;
    spec.argv = {PLANTSIM_PATH, "--db", database.string()};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    return started(spec, " on ", error);
}

int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

std::unique_ptr<PtyPair> PtyPair::open(const std::filesystem::path& directory, std::string& error) {
    auto pair = std::unique_ptr<PtyPair>(new PtyPair);
    pair->m_a = directory / "pty-a";
    pair->m_b = directory / "pty-b";
    livetest::ChildProcess::Spec spec;
    spec.argv = {"/usr/bin/socat", "pty,raw,echo=0,link=" + pair->a(), "pty,raw,echo=0,link=" + pair->b()};
    spec.quiet = true;
    pair->m_socat = livetest::ChildProcess::start(spec, error);
    if (!pair->m_socat)
        return nullptr;
    for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(pair->m_a) && std::filesystem::exists(pair->m_b))
            return pair;
        std::this_thread::sleep_for(50ms);
    }
    error = "socat made no pseudo-terminals";
    return nullptr;
}

fieldbus::Device tcpDevice(const std::string& address, int port, int unit, int timeoutMs) {
    fieldbus::Device device;
    device.address = address;
    device.tcp = {"127.0.0.1", port};
    device.unit = unit;
    device.timeoutMs = timeoutMs;
    return device;
}

void copySampleOnPort(const std::filesystem::path& target, int port) {
    std::filesystem::copy_file(std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite", target,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(target.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "UPDATE MBDEVICE SET port = '" + std::to_string(port) + "' WHERE transport = 'tcp'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace fieldbustest
