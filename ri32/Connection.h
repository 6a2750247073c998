// The read-only connection to the database file that the setting names, kept open between calls
// together with its prepared statements. One per process; every use holds the lock of a
// ConnectionUse, so reads from several threads take turns.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <string_view>

namespace ri32 {

// A statement from the cache, reset and unbound again when the use ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt* m_statement;
};

class ConnectionUse {
public:
    ConnectionUse();
    ConnectionUse(const ConnectionUse&) = delete;
    ConnectionUse& operator=(const ConnectionUse&) = delete;

    // Opens the file that the setting names now, or keeps the open one when it is still that file.
    // Result: RI32_OK, RI32_ERR_NO_DATABASE or RI32_ERR_UNREADABLE.
    short open();
    // RI32_OK when the open database holds the table, RI32_ERR_NO_TABLE or RI32_ERR_UNREADABLE. An
    // unfinished transaction of a stopped writer is rolled back first when this process may write the
    // file, else the result is RI32_ERR_UNFINISHED_WRITE.
    short findTable(std::string_view name);
    // The prepared statement for sql (made once per connection); null when it cannot be prepared.
    StatementUse statement(const std::string& sql);

private:
    short queryTable(std::string_view name);

    std::lock_guard<std::mutex> m_lock;
};

} // namespace ri32
