// The generator's command line:
//
//   icongen --manifest <file> --output <file.cpp> --table <name> --count <name>
//           [--depfile <file.d>] [--preview <file.png>]
//
// Reads and checks the whole manifest before writing anything; every file it writes is replaced
// atomically. The dependency file lists the manifest and its pixel maps for the build system.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace icongen {

inline constexpr int kExitInputError = 1;
inline constexpr int kExitUsage = 2;

// Returns the process exit code; reasons go to `err`.
int run(std::span<const std::string_view> args, std::ostream& err);

} // namespace icongen
