// Writes a module's resources as a C++ source file: one byte array per resource and a table of
// PLATFORM_RESOURCE entries (platform/Resources.h) in manifest order.
#pragma once

#include "Manifest.h"

#include <string>
#include <string_view>

namespace icongen {

struct TableNames {
    std::string table; // const PLATFORM_RESOURCE <table>[]
    std::string count; // const int <count>
};

bool isIdentifier(std::string_view name);

// `origin` names the manifest in the file's opening comment.
std::string generateSource(const Manifest& manifest, const TableNames& names, std::string_view origin);

} // namespace icongen
