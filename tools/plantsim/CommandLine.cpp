#include "CommandLine.h"

#include "WholeNumber.h"

namespace plantsim {

using mimic::parseWhole;

std::optional<Options> parseCommandLine(std::span<const std::string_view> args, std::ostream& err) {
    Options options;
    bool listenGiven = false;
    bool intervalGiven = false;
    const auto fail = [&err](const std::string& problem) {
        err << "plantsim: " << problem << "\n" << kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool known = arg == "--db" || arg == "--listen" || arg == "--rtu" || arg == "--seed" ||
                           arg == "--interval" || arg == "--cycle";
        if (!known)
            return fail("unknown argument \"" + std::string(arg) + "\"");
        if (i + 1 >= args.size() || args[i + 1].empty())
            return fail(std::string(arg) + " needs a value");
        const std::string_view value = args[++i];
        if (arg == "--db") {
            options.database = value;
        } else if (arg == "--listen") {
            const std::size_t colon = value.rfind(':');
            if (colon == 0 || colon == std::string_view::npos ||
                !parseWhole(value.substr(colon + 1), 0, 65535, options.port))
                return fail("--listen takes HOST:PORT, the port 0..65535");
            options.host = value.substr(0, colon);
            listenGiven = true;
        } else if (arg == "--rtu") {
            options.rtuDevice = value;
        } else if (arg == "--seed" && !parseWhole<std::uint64_t>(value, 0, UINT64_MAX, options.seed)) {
            return fail("--seed needs a whole number 0 or more");
        } else if (arg == "--interval" &&
                   !(intervalGiven = parseWhole(value, 10, 3600000, options.intervalMs))) {
            return fail("--interval takes milliseconds 10..3600000");
        } else if (arg == "--cycle" && !parseWhole(value, 1, 9999, options.cycle)) {
            return fail("--cycle takes a cycle 1..9999");
        }
    }
    if (options.database.empty())
        return fail("--db FILE is needed");
    if (intervalGiven && options.cycle > 0)
        return fail("--interval and --cycle exclude each other");
    options.listen = listenGiven || options.rtuDevice.empty();
    return options;
}

} // namespace plantsim
