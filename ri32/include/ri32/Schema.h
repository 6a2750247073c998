// The tables of the plant database: their columns, keys, and the SQL that creates and reads them.
// This is the one place the database layout is defined; the ri32db tool, the record reads and the
// tests take it from here. A new table is one more entry in Schema.cpp.
#pragma once

#include <ri32/Export.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace ri32 {

enum class ColumnKind {
    Text,    // text of at most maxLength bytes (0: no limit)
    Address, // controller address text: three digits, ':', three digits
    Byte,    // whole number 0..255
    Id,      // whole number -32768..32767
    Word,    // whole number 0..65535
};

struct Column {
    std::string_view name; // in SQL and as the CSV header
    ColumnKind kind;
    int maxLength = 0; // Text only: the record field's room minus its NUL
};

struct Table {
    std::string_view name; // in SQL, in DbGet and on the ri32db command line
    std::string_view purpose;
    std::span<const Column> columns;
    std::size_t keyColumns; // the leading columns that form the primary key
};

RI32_API std::span<const Table> Tables();
// The table with exactly that name, or null.
RI32_API const Table* FindTable(std::string_view name);

// SQL made from the definitions above only; text from outside never becomes part of it.
RI32_API std::string CreateTableSql(const Table& table); // CREATE TABLE IF NOT EXISTS
RI32_API std::string InsertSql(const Table& table);      // parameters ?1.. in column order
RI32_API std::string SelectAllSql(const Table& table);   // every row in key order
RI32_API std::string SelectByKeySql(const Table& table); // the row whose key columns equal ?1..
RI32_API std::string DeleteAllSql(const Table& table);

// Sets what every connection to the database needs: a column name in double quotes that names no
// column is an error, never taken for a string.
RI32_API void ConfigureConnection(sqlite3* db);

// Creates the tables that db does not hold yet, in one transaction. On failure returns false, leaves
// db as it was and puts the reason in error.
RI32_API bool CreateSchema(sqlite3* db, std::string& error);

} // namespace ri32
