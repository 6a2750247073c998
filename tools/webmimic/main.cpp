// webmimic: the live mimics of a plant database in web browsers (see README.md).
#include "MimicWorker.h"
#include "ServerOptions.h"
#include "UserCommands.h"
#include "WebServer.h"

#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

// Chooses a role by the first argument: help, account commands, a worker process or, failing
// these, the server, whose workers are started from this same program. Arguments that do not parse
// end with 2.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << webmimic::kUsage;
        return 0;
    }
    if (!args.empty() && args[0] == "user") {
        const auto command = webmimic::parseUserCommand(std::span(args).subspan(1), std::cerr);
        return command ? webmimic::runUserCommand(*command, std::cin, std::cout, std::cerr) : 2;
    }
    if (!args.empty() && args[0] == "worker") {
        std::string problem;
        const auto options = webmimic::parseWorkerOptions(std::span(args).subspan(1), problem);
        if (!options) {
            std::cerr << "webmimic worker: " << problem << "\n";
            return 2;
        }
        return webmimic::MimicWorker(*options).run();
    }
    // No word is stripped here, so a mistyped "usr" reaches this parser as a server argument.
    const auto options = webmimic::parseServerOptions(args, std::cerr);
    if (!options)
        return 2;
    std::error_code ec;
    // argv[0] may be a bare name found through PATH; this Linux link gives the full path. With ec,
    // failure returns instead of throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "webmimic: cannot find its own program to start workers: " << ec.message() << "\n";
        return 1;
    }
    return webmimic::serve(*options, self.string());
}
