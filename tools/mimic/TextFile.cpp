#include "TextFile.h"

#include <fstream>
#include <sstream>

namespace mimic {

std::optional<std::string> readTextFile(const std::filesystem::path& file, const std::string& what,
                                        std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot read the " + what + " " + file.string() +
                (std::filesystem::exists(file, ec) ? ": not a file" : ": no such file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read the " + what + " " + file.string();
        return std::nullopt;
    }
    return std::move(content).str();
}

} // namespace mimic
