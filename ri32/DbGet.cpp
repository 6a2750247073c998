#include <ri32/Database.h>

#include "Connection.h"
#include "Records.h"

#include <cstring>
#include <vector>

namespace {

short CheckArguments(const ri32::RecordFormat* format, int nKeyNo, const void* pKey, int nKeyLen,
                     const void* pRecord, int nRecLen, int nMode) {
    if (format == nullptr) {
        return RI32_ERR_UNKNOWN_TABLE;
    }
    if (nMode != RI32_READ_EQUAL) {
        return RI32_ERR_MODE;
    }
    if (nKeyNo != format->keyNumber) {
        return RI32_ERR_KEY_NUMBER;
    }
    if (pKey == nullptr || pRecord == nullptr) {
        return RI32_ERR_ARGUMENT;
    }
    if (nKeyLen < format->keyLength) {
        return RI32_ERR_KEY_TOO_SHORT;
    }
    if (nRecLen < format->recordLength) {
        return RI32_ERR_RECORD_TOO_SMALL;
    }
    return RI32_OK;
}

} // namespace

short DbGet(const char* pszTable, int nKeyNo, void* pKey, int nKeyLen, void* pRecord, int nRecLen, int nMode,
            int /*nReserved1*/, int /*nReserved2*/) {
    const ri32::RecordFormat* format = ri32::FindRecordFormat(pszTable);
    if (short rc = CheckArguments(format, nKeyNo, pKey, nKeyLen, pRecord, nRecLen, nMode); rc != RI32_OK) {
        return rc;
    }
    // The key is copied first: callers may hand in one buffer as both key and record.
    const auto* keyBytes = static_cast<const std::uint8_t*>(pKey);
    const std::vector<std::uint8_t> key(keyBytes, keyBytes + format->keyLength);

    const ri32::Table* table = ri32::FindTable(format->tableName);
    ri32::ConnectionUse connection;
    if (short rc = connection.open(); rc != RI32_OK) {
        return rc;
    }
    if (short rc = connection.findTable(table->name); rc != RI32_OK) {
        return rc;
    }
    ri32::StatementUse select = connection.statement(ri32::SelectByKeySql(*table));
    if (!select || format->bindKey(select.get(), key) != SQLITE_OK) {
        return RI32_ERR_UNREADABLE;
    }
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_DONE) {
        return RI32_ERR_NOT_FOUND;
    }
    if (step != SQLITE_ROW) {
        return RI32_ERR_UNREADABLE;
    }
    std::vector<std::uint8_t> record(static_cast<std::size_t>(format->recordLength), 0);
    format->buildRecord(select.get(), record);
    std::memcpy(pRecord, record.data(), record.size());
    return RI32_OK;
}
