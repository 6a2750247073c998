// Owning handles for SQLite connections and statements, and the opening of a database file.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace ri32db {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens with the given SQLITE_OPEN_* flags; on failure returns null and the reason in error.
DbHandle OpenDatabase(const std::string& path, int flags, std::string& error);
// Prepares sql; on failure returns null and the reason in error.
StatementHandle Prepare(sqlite3* db, const std::string& sql, std::string& error);
// Runs sql that returns no rows; false with the reason in error.
bool Exec(sqlite3* db, const char* sql, std::string& error);

} // namespace ri32db
