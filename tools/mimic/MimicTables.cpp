#include "MimicTables.h"

#include "CodePage.h"
#include "Fields.h"
#include "MimicRows.h"
#include "RowFields.h"
#include "SqliteHandle.h"
#include "TableAccess.h"

#include <ri32/Schema.h>

#include <cstring>
#include <map>

namespace mimic {
namespace {

constexpr char kMimicTable[] = "MIMIC";
constexpr char kParmViewTable[] = "PARMVIEW";
// The cells of the current row of a SelectAllSql statement. The types are taken first: once a cell was
// read as text, SQLite no longer tells its type.
RowFields rowOf(sqlite3_stmt* row, const ri32::Table& table) {
    std::vector<Cell> cells;
    for (int i = 0; i < sqlite3_column_count(row); ++i) {
        Cell cell;
        const int type = sqlite3_column_type(row, i);
        cell.type = type == SQLITE_TEXT      ? Cell::Type::Text
                    : type == SQLITE_INTEGER ? Cell::Type::Integer
                                             : Cell::Type::Other;
        cell.number = sqlite3_column_int64(row, i);
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        if (bytes)
            cell.text.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, i)));
        cells.push_back(std::move(cell));
    }
    return RowFields(table, std::move(cells));
}

// Runs fn(rowNumber, fields) for every row of the table in key order; false with the reason in
// errors when the table cannot be read.
template <class Fn>
bool forEachRow(const std::filesystem::path& database, const ri32::Table& table,
                std::vector<std::string>& errors, Fn fn) {
    std::string error;
    ri32db::DbHandle db = ri32db::OpenWithTable(database.string(), table, SQLITE_OPEN_READONLY, error);
    ri32db::StatementHandle select =
        db ? ri32db::Prepare(db.get(), ri32::SelectAllSql(table), error) : nullptr;
    if (!select) {
        errors.push_back(error);
        return false;
    }
    int step = SQLITE_OK;
    for (int row = 1; (step = sqlite3_step(select.get())) == SQLITE_ROW; ++row) {
        RowFields fields = rowOf(select.get(), table);
        fn(row, fields);
    }
    if (step != SQLITE_DONE) {
        errors.push_back(database.string() + ": " + sqlite3_errmsg(db.get()));
        return false;
    }
    return true;
}

std::string rowLabel(std::string_view table, int row, const std::string& key) {
    return std::string(table) + " row " + std::to_string(row) + " (" + ri32db::PrintableFromCp1252(key) + ")";
}

void reportProblems(std::vector<std::string>& errors, const std::string& label, const RowFields& fields) {
    for (const std::string& problem : fields.problems())
        errors.push_back(label + ": " + problem);
}

class MimicAssembly {
public:
    explicit MimicAssembly(std::string name) { m_mimic.name = std::move(name); }

    void readMimics(const std::filesystem::path& database, const ri32::Table& table) {
        bool found = false;
        std::vector<std::string> others;
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            const std::string name = fields.text("name");
            if (name != m_mimic.name) {
                others.push_back(name);
                return;
            }
            found = true;
            m_mimic.row = row;
            readMimicRow(fields, m_mimic);
            reportProblems(m_errors, rowLabel(table.name, row, name), fields);
        });
        if (!found && m_errors.empty()) {
            std::string list;
            for (const std::string& other : others)
                list += (list.empty() ? "" : ", ") + ri32db::PrintableFromCp1252(other);
            m_errors.push_back("no mimic " + inQuotes(m_mimic.name) + " in table " + std::string(table.name) +
                               " of " + ri32db::PrintableUtf8(database.string()) +
                               (list.empty() ? " (it has none)" : " (it has: " + list + ")"));
        }
    }

    void readSettingsRows(const std::filesystem::path& database, const ri32::Table& table) {
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            if (fields.raw("mimic") != m_mimic.name)
                return;
            const ParmViewKey key = readKey(fields);
            const ParmViewSettings settings = readSettings(fields, row);
            reportProblems(m_errors, rowLabel(table.name, row, rawKey(fields)), fields);
            m_parmViews[key].settings = settings;
        });
    }

    void readViewRows(const std::filesystem::path& database, const ri32::Table& table) {
        forEachRow(database, table, m_errors, [&](int row, RowFields& fields) {
            if (fields.raw("mimic") != m_mimic.name)
                return;
            const ParmViewKey key = readKey(fields);
            StoredView view = readView(fields, row, key);
            const std::string label =
                rowLabel(table.name, row, rawKey(fields) + " view " + fields.raw("view_no"));
            reportProblems(m_errors, label, fields);
            if (!fields.problems().empty())
                return;
            if (std::string gap = m_numbering.next(key, view.obj.byViewNo); !gap.empty())
                m_errors.push_back(label + ": " + gap);
            m_parmViews[key].views.push_back(view);
        });
    }

    TableRead finish() {
        TableRead result;
        result.errors = std::move(m_errors);
        if (!result.errors.empty())
            return result;
        for (auto& [key, parmView] : m_parmViews) {
            parmView.key = key;
            m_mimic.parmViews.push_back(std::move(parmView));
        }
        result.mimic = std::move(m_mimic);
        return result;
    }

    bool failed() const { return !m_errors.empty(); }

private:
    Mimic m_mimic;
    std::map<ParmViewKey, ParmView> m_parmViews; // key order
    ViewNumbering m_numbering;
    std::vector<std::string> m_errors;
};

} // namespace

namespace {

std::string unreadableDatabase(const std::filesystem::path& database) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(database, ec))
        return "";
    const bool exists = std::filesystem::exists(database, ec);
    return "cannot read the database " + ri32db::PrintableUtf8(database.string()) +
           (exists ? ": not a file" : ": no such file");
}

} // namespace

std::optional<std::string> firstMimicName(const std::filesystem::path& database, std::string& error) {
    error = unreadableDatabase(database);
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    if (!error.empty() || !mimics)
        return std::nullopt;
    std::optional<std::string> first;
    std::vector<std::string> errors;
    forEachRow(database, *mimics, errors, [&](int, RowFields& fields) {
        if (!first)
            first = fields.raw("name");
    });
    if (!errors.empty())
        error = errors.front();
    else if (!first)
        error = ri32db::PrintableUtf8(database.string()) + " has no mimic: table MIMIC is empty";
    return errors.empty() ? first : std::nullopt;
}

NamesRead readMimicNames(const std::filesystem::path& database) {
    NamesRead read;
    if (std::string error = unreadableDatabase(database); !error.empty()) {
        read.errors.push_back(error);
        return read;
    }
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    if (!mimics) {
        read.errors.push_back("the database layout has no table MIMIC");
        return read;
    }
    forEachRow(database, *mimics, read.errors,
               [&](int, RowFields& fields) { read.names.push_back(fields.raw("name")); });
    return read;
}

TableRead readMimic(const std::filesystem::path& database, const std::string& name) {
    if (std::string error = unreadableDatabase(database); !error.empty())
        return {std::nullopt, {error}};
    const ri32::Table* mimics = ri32::FindTable(kMimicTable);
    const ri32::Table* settings = ri32::FindTable(kParmViewTable);
    const ri32::Table* views = ri32::FindTable(static_cast<const char*>(g_dbDerOde));
    if (!mimics || !settings || !views)
        return {std::nullopt,
                {"the database layout has no host tables (MIMIC, PARMVIEW, " +
                 std::string(static_cast<const char*>(g_dbDerOde)) + ")"}};
    MimicAssembly assembly(name);
    assembly.readMimics(database, *mimics);
    if (assembly.failed())
        return assembly.finish();
    assembly.readSettingsRows(database, *settings);
    assembly.readViewRows(database, *views);
    return assembly.finish();
}

} // namespace mimic
