#include "ValuesFile.h"

#include "Csv.h"
#include "FieldCheck.h"
#include "Fields.h"
#include "TextFile.h"

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace mimic {
namespace {

constexpr int kMaxCycle = 65535;

enum Column { Address, Par1, Par2, Par3, Type, Value, CycleColumn, ColumnCount };
constexpr std::array<std::string_view, ColumnCount> kColumnNames{"address", "par1",  "par2", "par3",
                                                                 "type",    "value", "cycle"};

// Where each column is in the file's rows; -1 for a column the file does not have.
struct Header {
    std::array<int, ColumnCount> position{-1, -1, -1, -1, -1, -1, -1};
    std::size_t width = 0;
};

std::string readHeader(const std::vector<std::string>& fields, Header& header) {
    header.width = fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int column = -1;
        for (int c = 0; c < ColumnCount; ++c)
            if (kColumnNames[static_cast<std::size_t>(c)] == fields[i])
                column = c;
        if (column < 0)
            return inQuotes(fields[i]) +
                   " is not a column of a values file (address, par1, par2, par3, type, "
                   "value, cycle)";
        if (header.position[static_cast<std::size_t>(column)] >= 0)
            return "the header names " + fields[i] + " twice";
        header.position[static_cast<std::size_t>(column)] = static_cast<int>(i);
    }
    for (int c = 0; c < CycleColumn; ++c)
        if (header.position[static_cast<std::size_t>(c)] < 0)
            return "the header row has no column " + std::string(kColumnNames[static_cast<std::size_t>(c)]) +
                   " (it needs address, par1, par2, par3, type, value; cycle for several cycles)";
    return "";
}

// The field of a column as a number of the given kind; problems collects "column: reason".
BYTE checkedNumber(const std::string& field, std::string_view name, ri32::ColumnKind kind, long long& number,
                   std::vector<std::string>& problems) {
    const ri32db::FieldCheck check = ri32db::CheckField(ri32::Column{name, kind}, field);
    if (!check.error.empty()) {
        problems.push_back(check.error);
        number = 0;
        return 0;
    }
    number = std::get<std::int64_t>(check.value);
    return static_cast<BYTE>(number);
}

std::optional<ValueRow> readRow(const ri32db::CsvRecord& record, const Header& header,
                                std::vector<std::string>& problems) {
    if (record.fields.size() != header.width) {
        problems.push_back(std::to_string(record.fields.size()) + " columns, the header has " +
                           std::to_string(header.width));
        return std::nullopt;
    }
    auto field = [&](Column c) -> const std::string& {
        return record.fields[static_cast<std::size_t>(header.position[static_cast<std::size_t>(c)])];
    };
    ValueRow row;
    row.line = record.line;
    const std::string& address = field(Address);
    if (std::string error = checkAddress(address); !error.empty())
        problems.push_back("address: " + error);
    else
        std::memcpy(row.id.szSysAdr, address.data(), address.size());
    long long number = 0;
    row.id.byParId1 = checkedNumber(field(Par1), "par1", ri32::ColumnKind::Byte, number, problems);
    row.id.byParId2 = checkedNumber(field(Par2), "par2", ri32::ColumnKind::Byte, number, problems);
    row.id.byParId3 = checkedNumber(field(Par3), "par3", ri32::ColumnKind::Byte, number, problems);
    row.id.byParType = checkedNumber(field(Type), "type", ri32::ColumnKind::Byte, number, problems);
    if (std::string error = parseNumber(field(Value), row.value); !error.empty())
        problems.push_back("value: " + error);
    if (header.position[CycleColumn] >= 0) {
        const std::size_t before = problems.size();
        checkedNumber(field(CycleColumn), "cycle", ri32::ColumnKind::Word, number, problems);
        if (problems.size() == before && (number < 1 || number > kMaxCycle))
            problems.push_back("cycle: cycles are counted from 1 (to " + std::to_string(kMaxCycle) + ")");
        row.cycle = static_cast<int>(number);
    }
    if (!problems.empty())
        return std::nullopt;
    return row;
}

using ParameterInCycle = std::tuple<int, std::string, BYTE, BYTE, BYTE>;

ParameterInCycle identity(const ValueRow& row) {
    return {row.cycle, std::string(row.id.szSysAdr, strnlen(row.id.szSysAdr, sizeof row.id.szSysAdr)),
            row.id.byParId1, row.id.byParId2, row.id.byParId3};
}

} // namespace

ValuesRead parseValues(std::string_view text, const std::string& label) {
    ValuesRead result;
    auto report = [&](int line, const std::string& reason) {
        result.errors.push_back(label + ":" + std::to_string(line) + ": " + reason);
    };
    ri32db::CsvReader reader(text);
    ri32db::CsvRecord record;
    Header header;
    if (!reader.next(record)) {
        if (!reader.error())
            report(1, "no header row (address,par1,par2,par3,type,value and cycle for several cycles)");
    } else if (std::string error = readHeader(record.fields, header); !error.empty()) {
        report(record.line, error);
        return result;
    }
    std::map<ParameterInCycle, int> seen; // the line that gave each parameter's value in a cycle
    while (reader.next(record)) {
        std::vector<std::string> problems;
        const std::optional<ValueRow> row = readRow(record, header, problems);
        for (const std::string& problem : problems)
            report(record.line, problem);
        if (!row)
            continue;
        const auto [earlier, fresh] = seen.emplace(identity(*row), row->line);
        if (!fresh) {
            report(row->line, "line " + std::to_string(earlier->second) +
                                  " gives this parameter a value in the same cycle already");
            continue;
        }
        result.cycles = std::max(result.cycles, row->cycle);
        result.rows.push_back(*row);
    }
    if (reader.error())
        report(reader.error()->line, reader.error()->reason);
    if (result.errors.empty() && header.position[CycleColumn] < 0)
        result.cycles = 1;
    if (!result.errors.empty())
        result.rows.clear();
    return result;
}

ValuesRead readValuesFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = readTextFile(file, "values file", error);
    if (!text) {
        ValuesRead result;
        result.errors.push_back(error);
        return result;
    }
    return parseValues(*text, file.string());
}

} // namespace mimic
