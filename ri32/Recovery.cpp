#include <ri32/Recovery.h>

#include <sqlite3.h>

#include <memory>

namespace ri32 {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

constexpr int kBusyTimeoutMs = 200; // other readers may be looking at the journal too

} // namespace

bool FoundUnfinishedWrite(sqlite3* db) {
    return db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
}

bool RollBackUnfinishedWrite(const std::string& path, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = "this process may not write the file";
        return false;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // The first read of a connection that may write rolls a journal without a live writer back.
    if (sqlite3_exec(raw, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(raw);
        return false;
    }
    return true;
}

} // namespace ri32
