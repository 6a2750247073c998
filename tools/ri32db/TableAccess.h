// Finding the table a job names and the database it works on, with errors a person can act on.
#pragma once

#include "SqliteHandle.h"

#include <ri32/Schema.h>

#include <string>

namespace ri32db {

// The table of that name, or null with an error that lists the known tables.
const ri32::Table* FindTableOrExplain(const std::string& name, std::string& error);

// Opens an existing database file that holds the table (flags: SQLITE_OPEN_READONLY or
// SQLITE_OPEN_READWRITE); null with the reason in error. The unfinished transaction of a writer that
// was stopped is rolled back when this process may write the file; else the error says how to do it.
DbHandle OpenWithTable(const std::string& dbPath, const ri32::Table& table, int flags, std::string& error);

} // namespace ri32db
