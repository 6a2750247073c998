// The values file: parameter values for the poll cycles, as CSV with a header row naming the columns
// address, par1, par2, par3, type, value and, for several cycles, cycle (in any order). Without a
// cycle column every row belongs to cycle 1. Bad rows are reported as "FILE:LINE: reason".
#pragma once

#include <DerOde.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mimic {

struct ValueRow {
    int line = 0;
    int cycle = 1;
    KIVPARID id{};
    float value = 0;
};

struct ValuesRead {
    std::vector<ValueRow> rows; // in file order
    int cycles = 0;             // the highest cycle number; 1 without a cycle column
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// label names the file in messages.
ValuesRead parseValues(std::string_view text, const std::string& label);
ValuesRead readValuesFile(const std::filesystem::path& file);

} // namespace mimic
