// Where the database file is: the setting RI32_DATABASE, else ri32.sqlite in the Windows directory.
#pragma once

#include <string>

namespace ri32 {

inline constexpr const char* kDatabaseVariable = "RI32_DATABASE";
inline constexpr const char* kDefaultDatabaseName = "ri32.sqlite";

// The path as the setting gives it now; empty when no path can be made.
std::string DatabasePath();

} // namespace ri32
