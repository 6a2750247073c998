// The web host's command lines: the server, the account commands and the workers.
#pragma once

#include "Accounts.h"
#include "ValueSourceChoice.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace webmimic {

inline constexpr char kUsage[] =
    "usage: webmimic --db FILE --users FILE [--listen ADDRESS:PORT] (--simulate [--seed S] | --modbus)\n"
    "                [--interval MS] [--tls-cert FILE --tls-key FILE] [--insecure-http]\n"
    "                [--session-idle S] [--session-max S] [--worker-linger S]\n"
    "       webmimic user add --users FILE NAME --role viewer|operator   (the password from standard input)\n"
    "       webmimic user remove --users FILE NAME\n"
    "       webmimic user list --users FILE\n"
    "  --db FILE             the plant database with the mimic tables\n"
    "  --users FILE          the accounts (webmimic user add); nobody signs in without one\n"
    "  --listen ADDRESS:PORT where browsers connect (default 127.0.0.1:8080; port 0: any free port);\n"
    "                        an address off this machine needs TLS or --insecure-http\n"
    "  --simulate            values from the plant simulation, for as long as the server runs (seed S)\n"
    "  --modbus              values read over Modbus from the controllers of the database's MBDEVICE map\n"
    "  --interval MS         one poll cycle every MS milliseconds (default 1000)\n"
    "  --tls-cert, --tls-key the certificate chain and its key (PEM): the server speaks HTTPS\n"
    "  --insecure-http       serve plain HTTP off this machine all the same (passwords cross in the clear)\n"
    "  --session-idle S      a session ends after S seconds without use (default 1800)\n"
    "  --session-max S       and S seconds after the sign-in in any case (default 43200)\n"
    "  --worker-linger S     a mimic's worker stops S seconds after its last viewer left (default 30)\n";

struct ServerOptions {
    std::filesystem::path database;
    std::filesystem::path users;
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    ValueSourceChoice values;
    int intervalMs = 1000;
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;
    bool insecureHttp = false;
    std::chrono::seconds sessionIdle{1800};
    std::chrono::seconds sessionMax{43200};
    std::chrono::seconds workerLinger{30};

    bool tls() const { return !tlsCert.empty(); }
};

// True for the loopback addresses (127.0.0.0/8, ::1, "localhost").
bool isLoopback(std::string_view host);

// The options, or nothing after writing the problem to err.
std::optional<ServerOptions> parseServerOptions(std::span<const std::string_view> args, std::ostream& err);

struct UserCommand {
    enum class Kind { Add, Remove, List };
    Kind kind = Kind::List;
    std::filesystem::path users;
    std::string name;
    Role role = Role::Viewer;
};

// "user add|remove|list ..." after "user"; nothing after writing the problem to err.
std::optional<UserCommand> parseUserCommand(std::span<const std::string_view> args, std::ostream& err);

struct WorkerOptions {
    std::filesystem::path database;
    std::string mimic;
    int fd = -1;           // the socket to the host
    int intervalMs = 1000; // one poll cycle every interval
    ValueSourceChoice values;
};

// The options of "webmimic worker ..." (the server starts its workers so), or nothing with the reason in
// problem.
std::optional<WorkerOptions> parseWorkerOptions(std::span<const std::string_view> args, std::string& problem);

} // namespace webmimic
