#include "Database.h"
#include "SqliteHandle.h"

#include <ri32/Schema.h>

namespace ri32db {

Outcome CreateDatabase(const std::string& dbPath) {
    Outcome outcome;
    std::string error;
    DbHandle db = OpenDatabase(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db) {
        outcome.errors.push_back(error);
    } else if (!ri32::CreateSchema(db.get(), error)) {
        outcome.errors.push_back(dbPath + ": " + error);
    }
    return outcome;
}

} // namespace ri32db
