// Reading a whole input file, with the reason a person can act on when it cannot be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mimic {

// The file's bytes, or nothing with "cannot read the WHAT FILE: reason" in error.
std::optional<std::string> readTextFile(const std::filesystem::path& file, const std::string& what,
                                        std::string& error);

} // namespace mimic
