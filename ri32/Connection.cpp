#include "Connection.h"

#include "DatabasePath.h"

#include <ri32/Database.h>
#include <ri32/Recovery.h>
#include <ri32/Schema.h>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace ri32 {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// Which file the connection reads: a replaced or re-created file at the same path has another inode.
struct FileIdentity {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

constexpr int kBusyTimeoutMs = 200;

struct CachedConnection {
    FileIdentity file;
    std::unique_ptr<sqlite3, CloseDb> db; // declared before the statements: they are finalized first
    std::map<std::string, std::unique_ptr<sqlite3_stmt, FinalizeStatement>> statements;

    void reset() {
        statements.clear();
        db.reset();
        file = {};
    }
};

std::mutex g_mutex;
CachedConnection g_connection;

} // namespace

StatementUse::~StatementUse() {
    if (m_statement != nullptr) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

ConnectionUse::ConnectionUse() : m_lock(g_mutex) {}

short ConnectionUse::open() {
    FileIdentity wanted{DatabasePath()};
    struct stat info {};
    if (wanted.path.empty() || stat(wanted.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        g_connection.reset();
        return RI32_ERR_NO_DATABASE;
    }
    wanted.device = info.st_dev;
    wanted.inode = info.st_ino;
    if (g_connection.db && g_connection.file == wanted) {
        return RI32_OK;
    }
    g_connection.reset();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(wanted.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, CloseDb> owned(db); // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        return RI32_ERR_NO_DATABASE;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    ri32::ConfigureConnection(db);
    g_connection.db = std::move(owned);
    g_connection.file = std::move(wanted);
    return RI32_OK;
}

short ConnectionUse::findTable(std::string_view name) {
    // This is each call's first read: where an unfinished transaction of a stopped writer shows.
    const short rc = queryTable(name);
    if (rc != RI32_ERR_UNREADABLE || !FoundUnfinishedWrite(g_connection.db.get())) {
        return rc;
    }
    std::string ignored;
    if (!RollBackUnfinishedWrite(g_connection.file.path, ignored)) {
        return RI32_ERR_UNFINISHED_WRITE;
    }
    return queryTable(name);
}

short ConnectionUse::queryTable(std::string_view name) {
    StatementUse query = statement("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    if (!query || sqlite3_bind_text(query.get(), 1, name.data(), static_cast<int>(name.size()),
                                    SQLITE_TRANSIENT) != SQLITE_OK) {
        return RI32_ERR_UNREADABLE;
    }
    switch (sqlite3_step(query.get())) {
    case SQLITE_ROW:
        return RI32_OK;
    case SQLITE_DONE:
        return RI32_ERR_NO_TABLE;
    default:
        return RI32_ERR_UNREADABLE;
    }
}

StatementUse ConnectionUse::statement(const std::string& sql) {
    if (!g_connection.db) {
        return StatementUse(nullptr);
    }
    auto found = g_connection.statements.find(sql);
    if (found != g_connection.statements.end()) {
        return StatementUse(found->second.get());
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(g_connection.db.get(), sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
        sqlite3_finalize(prepared);
        return StatementUse(nullptr);
    }
    sqlite3_stmt* raw = prepared;
    g_connection.statements.emplace(sql, prepared);
    return StatementUse(raw);
}

} // namespace ri32
