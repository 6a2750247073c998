#include "HostTableChecks.h"

#include "Fields.h"

#include <DerOde.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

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
    if (!problems.empty() || !m_viewTable)
        return problems;
    mimic::RowFields again = rowOf(m_table, fields);
    m_numbers.push_back({mimic::readKey(again), again.number("view_no", 1, 255), line});
    warn(again, line, warnings);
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

std::vector<LineMessage> HostTableChecks::finish() {
    std::sort(m_numbers.begin(), m_numbers.end(), [](const Numbered& a, const Numbered& b) {
        return a.key != b.key ? a.key < b.key : a.viewNo < b.viewNo;
    });
    std::vector<LineMessage> problems;
    mimic::ViewNumbering numbering;
    for (const Numbered& view : m_numbers)
        if (std::string gap = numbering.next(view.key, view.viewNo); !gap.empty())
            problems.emplace_back(view.line, gap);
    return problems;
}

} // namespace ri32db
