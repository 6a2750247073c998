// Pictures of the library's built-in symbols for the mimic authors' reference: one PNG file a symbol,
// NAME.png, with the symbol as the library draws it large (32 x 32) and small (16 x 16), side by side
// on white.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace symbolsheet {

struct Written {
    std::vector<std::filesystem::path> files;
    std::string error; // empty when every picture was written
};

Written writeSymbolPictures(const std::filesystem::path& directory);

} // namespace symbolsheet
