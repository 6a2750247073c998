// How DbGet reads each of its tables: the key it takes, the row it selects and the record bytes it
// builds from that row (layouts in ri32/Database.h).
#pragma once

#include <ri32/Schema.h>

#include <sqlite3.h>

#include <cstdint>
#include <span>

namespace ri32 {

struct RecordFormat {
    std::string_view tableName; // as callers pass it
    int keyNumber;
    int keyLength;
    int recordLength;
    // Binds the key (exactly keyLength bytes) to the parameters of the table's SelectByKeySql.
    int (*bindKey)(sqlite3_stmt* select, std::span<const std::uint8_t> key);
    // Writes the row's fields into the zero-filled record of exactly recordLength bytes.
    void (*buildRecord)(sqlite3_stmt* row, std::span<std::uint8_t> record);
};

// The format for that table name (compared exactly), or null for a name DbGet does not know.
const RecordFormat* FindRecordFormat(const char* pszTable);

} // namespace ri32
