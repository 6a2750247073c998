#include "SqliteHandle.h"

#include "CodePage.h"

#include <ri32/Schema.h>

namespace ri32db {

DbHandle OpenDatabase(const std::string& path, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open database " + PrintableUtf8(path) + ": " +
                (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    ri32::ConfigureConnection(raw);
    return db;
}

StatementHandle Prepare(sqlite3* db, const std::string& sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    StatementHandle statement;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        error = sqlite3_errmsg(db);
        return statement;
    }
    statement.reset(raw);
    return statement;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

} // namespace ri32db
