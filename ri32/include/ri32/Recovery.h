// A writer stopped inside a transaction (killed, or its machine lost power) leaves its rollback
// journal beside the database file. Until a connection that may write the file rolls that journal
// back, connections opened read-only cannot read at all (SQLite's SQLITE_READONLY_ROLLBACK, "attempt
// to write a readonly database"); once it is rolled back the rows are those from before that
// transaction.
#pragma once

#include <ri32/Export.h>

#include <string>

struct sqlite3;

namespace ri32 {

// True when the last failure on db was that: an unfinished transaction it may not roll back.
RI32_API bool FoundUnfinishedWrite(sqlite3* db);

// Rolls the unfinished transaction of the database file at path back, through a connection of its
// own that may write the file; nothing else is written. False with the reason in error when this
// process may not write the file (or its directory, where the journal is removed) or the roll-back
// failed; the file then stays as it was.
RI32_API bool RollBackUnfinishedWrite(const std::string& path, std::string& error);

} // namespace ri32
