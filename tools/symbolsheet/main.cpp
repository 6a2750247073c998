// symbolsheet [--out DIR]: a picture of each built-in symbol of the library, DIR/NAME.png (default
// DIR: the current directory). The reference for mimic authors shows them (tools/ri32db/symbols/).
#include "SymbolPictures.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    std::filesystem::path out = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: symbolsheet [--out DIR]\n";
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    const symbolsheet::Written written = symbolsheet::writeSymbolPictures(out);
    if (!written.error.empty()) {
        std::cerr << "symbolsheet: " << written.error << "\n";
        return 1;
    }
    for (const auto& file : written.files)
        std::cout << file.string() << "\n";
    return 0;
}
