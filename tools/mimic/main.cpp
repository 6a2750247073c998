// mimic: renders a mimic of the plant database as the library draws it (see README.md).
#include "CommandLine.h"
#include "Renderer.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << mimic::kUsage;
            return 0;
        }
    const auto options = mimic::parseCommandLine(args, std::cerr);
    if (!options)
        return 2;
    const mimic::Outcome outcome = mimic::render(*options, std::cout);
    for (const std::string& warning : outcome.warnings)
        std::cerr << "mimic: warning: " << warning << "\n";
    for (const std::string& note : outcome.notes)
        std::cerr << "mimic: " << note << "\n";
    for (const std::string& error : outcome.errors)
        std::cerr << "mimic: " << error << "\n";
    if (!outcome.ok)
        return 1;
    for (const auto& file : outcome.files)
        std::cout << file.string() << "\n";
    return 0;
}
