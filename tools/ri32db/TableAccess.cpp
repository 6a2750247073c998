#include "TableAccess.h"

namespace ri32db {

const ri32::Table* FindTableOrExplain(const std::string& name, std::string& error) {
    if (const ri32::Table* table = ri32::FindTable(name)) {
        return table;
    }
    error = "unknown table \"" + name + "\"; the tables are:";
    for (const ri32::Table& t : ri32::Tables()) {
        error += " " + std::string(t.name);
    }
    return nullptr;
}

DbHandle OpenWithTable(const std::string& dbPath, const ri32::Table& table, int flags, std::string& error) {
    DbHandle db = OpenDatabase(dbPath, flags, error);
    if (!db) {
        error += " (make it with: ri32db create " + dbPath + ")";
        return nullptr;
    }
    StatementHandle query =
        Prepare(db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", error);
    if (!query) {
        error = dbPath + ": " + error;
        return nullptr;
    }
    sqlite3_bind_text(query.get(), 1, table.name.data(), static_cast<int>(table.name.size()), SQLITE_STATIC);
    const int step = sqlite3_step(query.get());
    if (step == SQLITE_DONE) {
        error = dbPath + " has no table " + std::string(table.name) + " (add it with: ri32db create " +
                dbPath + ")";
        return nullptr;
    }
    if (step != SQLITE_ROW) {
        error = dbPath + ": " + sqlite3_errmsg(db.get());
        return nullptr;
    }
    return db;
}

} // namespace ri32db
