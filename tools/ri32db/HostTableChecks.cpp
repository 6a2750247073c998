#include "HostTableChecks.h"

#include "CodePage.h"
#include "DeviceTableChecks.h"
#include "Fields.h"
#include "Rows.h"

#include <DerOde.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>

namespace ri32db {
namespace {

// The cells of a CSV row as the database will hold them: numbers for the number columns (which the
// field checks let through as whole numbers only), texts for the rest.
mimic::RowFields rowOf(const ri32::Table& table, std::span<const std::string> fields) {
    std::vector<mimic::Cell> cells;
    for (std::size_t i = 0; i < fields.size() && i < table.columns.size(); ++i) {
        mimic::Cell cell;
        cell.text = fields[i];
        const ri32::ColumnKind kind = table.columns[i].kind;
        if (kind == ri32::ColumnKind::Text || kind == ri32::ColumnKind::Address) {
            cell.type = mimic::Cell::Type::Text;
        } else {
            cell.type = mimic::Cell::Type::Integer;
            std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), cell.number);
        }
        cells.push_back(std::move(cell));
    }
    return mimic::RowFields(table, std::move(cells));
}

// The hosts look for symbol files in "symbols" beside the database unless told otherwise.
std::filesystem::path symbolDirectoryOf(const std::string& dbPath) {
    return std::filesystem::path(dbPath).parent_path() / "symbols";
}

bool isHostTable(const ri32::Table& table) {
    return table.name == "MIMIC" || table.name == "PARMVIEW" ||
           table.name == static_cast<const char*>(g_dbDerOde);
}

} // namespace

RowRulesFor HostTableRules() {
    return [](const ri32::Table& table, const std::string& dbPath) -> std::unique_ptr<RowRules> {
        if (table.name == fieldbus::kDeviceTable)
            return std::make_unique<DeviceTableChecks>(table, dbPath);
        return isHostTable(table) ? std::make_unique<HostTableChecks>(table, dbPath) : nullptr;
    };
}

HostTableChecks::HostTableChecks(const ri32::Table& table, const std::string& dbPath)
    : m_table(table), m_viewTable(table.name == static_cast<const char*>(g_dbDerOde)),
      m_assets(symbolDirectoryOf(dbPath)) {}

std::vector<std::string> HostTableChecks::check(std::span<const std::string> fields, int line,
                                                std::vector<LineMessage>& warnings) {
    mimic::RowFields row = rowOf(m_table, fields);
    std::vector<std::string> problems = mimic::checkHostRow(m_table, row);
    if (!problems.empty() || m_table.name == "MIMIC")
        return problems;
    mimic::RowFields again = rowOf(m_table, fields);
    Row kept;
    kept.key = mimic::readKey(again);
    kept.line = line;
    if (m_viewTable) {
        kept.viewNo = again.number("view_no", 1, 255);
        kept.parameter = again.number("kind", 0, 255) != 3;
        kept.parameterId = again.raw("par1") + "." + again.raw("par2") + "." + again.raw("par3");
        warn(again, line, warnings);
    } else {
        kept.frame = again.number("frame", 0, 1) == 1;
    }
    m_rows.push_back(std::move(kept));
    return problems;
}

void HostTableChecks::warn(mimic::RowFields& fields, int line, std::vector<LineMessage>& warnings) {
    std::vector<mimic::SymbolRange> symbols;
    mimic::parseSymbols(fields.text("symbols"), symbols);
    for (const mimic::SymbolRange& symbol : symbols)
        if (std::string warning = m_assets.symbolWarning(symbol.name); !warning.empty())
            warnings.emplace_back(line, "symbols: " + warning);
    if (const std::string font = fields.text("font"); !font.empty())
        if (std::string warning = m_assets.fontWarning(font); !warning.empty())
            warnings.emplace_back(line, "font: " + warning);
}

std::vector<LineMessage> HostTableChecks::finish(std::vector<LineMessage>& /*warnings*/) {
    std::sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return a.key != b.key ? a.key < b.key : a.viewNo < b.viewNo;
    });
    std::vector<LineMessage> problems;
    checkTypeNames(problems);
    if (m_viewTable) {
        checkNumbering(problems);
        checkParameterCounts(problems);
    } else {
        checkFrames(problems);
    }
    std::sort(problems.begin(), problems.end());
    return problems;
}

void HostTableChecks::checkNumbering(std::vector<LineMessage>& problems) const {
    mimic::ViewNumbering numbering;
    for (const Row& view : m_rows)
        if (std::string gap = numbering.next(view.key, view.viewNo); !gap.empty())
            problems.emplace_back(view.line, gap);
}

// One controller is one element of the library's chain, with one type name.
void HostTableChecks::checkTypeNames(std::vector<LineMessage>& problems) const {
    std::map<std::string, const Row*> first;
    for (const Row& row : m_rows) {
        const Row*& seen = first[row.key.address];
        if (!seen)
            seen = &row;
        else if (seen->key.typeName != row.key.typeName)
            problems.emplace_back(row.line, "type_name: controller " + row.key.address + " is " +
                                                mimic::inQuotes(seen->key.typeName) + " in line " +
                                                std::to_string(seen->line) +
                                                "; an address has one type name");
    }
}

// The library polls at most so many parameters of a controller on the mimic it shows.
void HostTableChecks::checkParameterCounts(std::vector<LineMessage>& problems) const {
    std::map<std::pair<std::string, std::string>, std::set<std::string>> parameters; // (mimic, address)
    for (const Row& view : m_rows) {
        if (!view.parameter)
            continue;
        std::set<std::string>& polled = parameters[{view.key.mimic, view.key.address}];
        if (polled.insert(view.parameterId).second &&
            polled.size() == static_cast<std::size_t>(mimic::kMaxParametersPerController) + 1)
            problems.emplace_back(
                view.line,
                "par1: parameter " + view.parameterId + " is the " + std::to_string(polled.size()) +
                    "th of controller " + view.key.address + " on mimic " + mimic::inQuotes(view.key.mimic) +
                    "; the library polls at most " + std::to_string(mimic::kMaxParametersPerController) +
                    " parameters of a controller");
    }
}

// The library frames by type name: the first parameter view of a type name on a mimic in key order.
void HostTableChecks::checkFrames(std::vector<LineMessage>& problems) const {
    std::map<std::pair<std::string, std::string>, const Row*> first; // (mimic, type name)
    for (const Row& row : m_rows) {
        const Row*& seen = first[{row.key.mimic, row.key.typeName}];
        if (!seen)
            seen = &row;
        else if (row.frame)
            problems.emplace_back(row.line,
                                  "frame: parameter views are framed by type name, so only the first " +
                                      mimic::inQuotes(row.key.typeName) + " of the mimic (" +
                                      ri32db::PrintableFromCp1252(seen->key.text()) + ", line " +
                                      std::to_string(seen->line) + ") can have a frame of its own");
    }
}

} // namespace ri32db
