// plantsim: the plant simulation served as Modbus devices (see CommandLine.h).
#include "CommandLine.h"
#include "Servers.h"

#include <csignal>
#include <iostream>
#include <vector>

namespace {

// Returns 1 when no map could be read or a requested server does not open; otherwise it blocks
// until SIGINT or SIGTERM and returns 0. The caller must have blocked both signals. The servers
// are declared after the unit sets they are opened on, so they are destroyed first, while those
// units still exist.
int serve(const plantsim::Options& options) {
    fieldbus::FieldMapRead read = fieldbus::readFieldMap(options.database);
    for (const std::string& error : read.errors)
        std::cerr << "plantsim: " << error << "\n";
    // Errors alone do not end the run: they are printed, and serving goes on with whatever map
    // came back.
    if (!read.map)
        return 1;
    // A copy of the map's list, handed to both unit sets before it is printed, so that anything
    // they add appears among the warnings too.
    std::vector<std::string> problems = read.map->problems;
    plantsim::SimulationClock clock;
    clock.fixedCycle = options.cycle;
    clock.intervalMs = options.intervalMs;
    plantsim::SimulatedUnits tcpUnits(*read.map, fieldbus::Transport::Tcp, options.seed, clock, problems);
    plantsim::SimulatedUnits rtuUnits(*read.map, fieldbus::Transport::Rtu, options.seed, clock, problems);
    for (const std::string& problem : problems)
        std::cerr << "plantsim: warning: " << problem << "\n";

    std::string error;
    std::unique_ptr<plantsim::TcpServer> tcp;
    std::unique_ptr<plantsim::RtuServer> rtu;
    if (options.listen) {
        tcp = plantsim::TcpServer::open(tcpUnits, options.host, options.port, error);
        if (!tcp) {
            std::cerr << "plantsim: " << error << "\n";
            return 1;
        }
        std::cout << "plantsim: serving " << tcpUnits.size() << " controllers on " << options.host << ":"
                  << tcp->port() << std::endl;
    }
    if (!options.rtuDevice.empty()) {
        // The serial settings come from the first RTU device in the map's order, or are the
        // defaults of SerialLine when there is none. Only the device path is taken from the
        // command line.
        const fieldbus::Device* first = nullptr;
        for (const auto& [address, device] : read.map->devices)
            if (device.transport == fieldbus::Transport::Rtu && !first)
                first = &device;
        fieldbus::SerialLine line = first ? first->serial : fieldbus::SerialLine{};
        line.device = options.rtuDevice;
        rtu = plantsim::RtuServer::open(rtuUnits, line, error);
        if (!rtu) {
            std::cerr << "plantsim: " << error << "\n";
            return 1;
        }
        std::cout << "plantsim: serving " << rtuUnits.size() << " controllers on serial line " << line.device
                  << std::endl;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    int signal = 0;
    // sigwait needs the signals blocked in this thread; unblocked, their default action would end
    // the process without running the destructors of the servers.
    sigwait(&stop, &signal);
    return 0;
}

} // namespace

// A help flag anywhere wins, even beside arguments that would not parse, because it is looked for
// first. The exit status is 2 for a bad command line, else what serve returns.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << plantsim::kUsage;
            return 0;
        }
    const auto options = plantsim::parseCommandLine(args, std::cerr);
    if (!options)
        return 2;
    // The signals that stop it are taken by sigwait alone: blocked before any thread starts.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // A new thread starts with the mask of the thread that creates it, so blocking here covers
    // those started later.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    return serve(*options);
}
