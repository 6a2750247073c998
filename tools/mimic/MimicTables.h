// Reading one mimic from the host's tables of the plant database (MIMIC, PARMVIEW and the views
// table named by g_dbDerOde; layouts in ri32/Schema.cpp, described in README.md). Every row of the
// mimic is checked before anything is built from it, and every bad row is reported as
// "TABLE row N (key): column: reason", N counting the table's rows in key order from 1, as
// `ri32db export` writes them.
#pragma once

#include "Mimic.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mimic {

struct TableRead {
    std::optional<Mimic> mimic; // set when every row of the mimic is good
    std::vector<std::string> errors;
};

struct NamesRead {
    std::vector<std::string> names; // the mimics of table MIMIC, in key order
    std::vector<std::string> errors;
};

NamesRead readMimicNames(const std::filesystem::path& database);

TableRead readMimic(const std::filesystem::path& database, const std::string& name);

// The name of the database's first mimic in key order; nothing with the reason in error (also when it
// has none).
std::optional<std::string> firstMimicName(const std::filesystem::path& database, std::string& error);

} // namespace mimic
