// showcase [--out DIR]: renders the showcase picture into DIR/showcase.png.
#include "CommandLine.h"
#include "Showcase.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << showcase::kUsage;
            return 0;
        }
    const auto options = showcase::parseCommandLine(args, SHOWCASE_DEFAULT_PICTURE, std::cerr);
    if (!options)
        return 2;
    const showcase::Outcome outcome = showcase::renderShowcase(*options);
    for (const std::string& warning : outcome.warnings)
        std::cerr << "showcase: warning: " << warning << (warning.ends_with('\n') ? "" : "\n");
    if (!outcome.ok) {
        std::cerr << "showcase: " << outcome.error << '\n';
        return 1;
    }
    std::cout << outcome.file.string() << '\n';
    return 0;
}
