// livemimic: the live mimic in an X window. See CommandLine.h for the options and keys.
#include "CommandLine.h"
#include "LiveHost.h"
#include "Trace.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << livemimic::kUsage;
            return 0;
        }
    const auto options = livemimic::parseCommandLine(args, LIVEMIMIC_DEFAULT_DATABASE, std::cerr);
    if (!options)
        return 2;
    // The sample's settings file lies beside its database: without WINDIR the library reads that one.
    const std::filesystem::path settings = options->database.parent_path() / "VIZU.INI";
    std::error_code ec;
    if (!std::getenv("WINDIR") && std::filesystem::exists(settings, ec))
        setenv("WINDIR", std::filesystem::absolute(options->database.parent_path(), ec).c_str(), 1);

    const livemimic::Trace trace(options->trace ? &std::cout : nullptr);
    livemimic::LiveHost host(*options, trace);
    if (const std::string error = host.open(); !error.empty()) {
        std::cerr << "livemimic: " << error << '\n';
        return 1;
    }
    return host.run();
}
