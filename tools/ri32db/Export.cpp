#include "Csv.h"
#include "Database.h"
#include "TableAccess.h"

#include <cstdio>
#include <fstream>

namespace ri32db {
namespace {

std::vector<std::string> HeaderFields(const ri32::Table& table) {
    std::vector<std::string> fields;
    for (const ri32::Column& c : table.columns) {
        fields.emplace_back(c.name);
    }
    return fields;
}

std::vector<std::string> RowFields(sqlite3_stmt* row, int columns) {
    std::vector<std::string> fields;
    for (int i = 0; i < columns; ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
        fields.emplace_back(text != nullptr ? std::string(text, sqlite3_column_bytes(row, i))
                                            : std::string());
    }
    return fields;
}

} // namespace

Outcome ExportTable(const std::string& dbPath, const std::string& tableName, std::ostream& out) {
    Outcome outcome;
    std::string error;
    const ri32::Table* table = FindTableOrExplain(tableName, error);
    DbHandle db = table != nullptr ? OpenWithTable(dbPath, *table, SQLITE_OPEN_READONLY, error) : nullptr;
    StatementHandle select = db ? Prepare(db.get(), ri32::SelectAllSql(*table), error) : nullptr;
    if (!select) {
        outcome.errors.push_back(error);
        return outcome;
    }
    out << CsvLine(HeaderFields(*table));
    const int columns = static_cast<int>(table->columns.size());
    int step = SQLITE_OK;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        out << CsvLine(RowFields(select.get(), columns));
        ++outcome.rows;
    }
    if (step != SQLITE_DONE) {
        outcome.errors.push_back(dbPath + ": " + sqlite3_errmsg(db.get()));
    }
    return outcome;
}

Outcome ExportTableToFile(const std::string& dbPath, const std::string& tableName,
                          const std::string& csvPath) {
    const std::string partPath = csvPath + ".part";
    Outcome outcome;
    {
        std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
        if (!out) {
            outcome.errors.push_back("cannot write " + partPath);
            return outcome;
        }
        outcome = ExportTable(dbPath, tableName, out);
        out.close();
        if (outcome.ok() && !out) {
            outcome.errors.push_back("cannot write " + partPath);
        }
    }
    if (outcome.ok() && std::rename(partPath.c_str(), csvPath.c_str()) != 0) {
        outcome.errors.push_back("cannot rename " + partPath + " to " + csvPath);
    }
    if (!outcome.ok()) {
        std::remove(partPath.c_str());
    }
    return outcome;
}

} // namespace ri32db
