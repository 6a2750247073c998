#include "TableAccess.h"

#include "CodePage.h"

#include <filesystem>

#include <ri32/Recovery.h>

namespace ri32db {
namespace {

constexpr const char* kFindTableSql = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1";

std::string UnfinishedWriteAdvice(const std::string& dbPath, const std::string& reason) {
    return dbPath + " holds the unfinished transaction of a writer that was stopped, and it cannot be " +
           "rolled back from here (" + reason + "); run \"ri32db create " + dbPath +
           "\" as a user who may write the file and its directory: that rolls it back, and the rows are " +
           "those from before that transaction";
}

} // namespace

const ri32::Table* FindTableOrExplain(const std::string& name, std::string& error) {
    if (const ri32::Table* table = ri32::FindTable(name)) {
        return table;
    }
    error = "unknown table \"" + PrintableUtf8(name) + "\"; the tables are:";
    for (const ri32::Table& t : ri32::Tables()) {
        error += " " + std::string(t.name);
    }
    return nullptr;
}

DbHandle OpenWithTable(const std::string& dbPath, const ri32::Table& table, int flags, std::string& error) {
    DbHandle db = OpenDatabase(dbPath, flags, error);
    if (!db) {
        // Only a file that is not there can be made; one that is there could not be opened.
        std::error_code ec;
        if (!std::filesystem::exists(dbPath, ec) && !ec) {
            error += " (make it with: ri32db create " + PrintableUtf8(dbPath) + ")";
        }
        return nullptr;
    }
    StatementHandle query = Prepare(db.get(), kFindTableSql, error);
    if (!query && ri32::FoundUnfinishedWrite(db.get())) {
        std::string reason;
        if (!ri32::RollBackUnfinishedWrite(dbPath, reason)) {
            error = UnfinishedWriteAdvice(dbPath, reason);
            return nullptr;
        }
        query = Prepare(db.get(), kFindTableSql, error);
    }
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
