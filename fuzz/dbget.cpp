// DbGet on a database whose rows hold arbitrary values: the input first lays out the tables (the
// proper schema, tables without types or constraints, tables that lack a column, or none) and fills
// them with rows of any storage class and length, then makes calls with keys taken from those rows
// or made up, buffers of any size, and argument mistakes. Whatever the rows hold, a call writes only
// the record's own bytes, and only on success; a record found carries the key it was found by,
// NUL-terminated texts inside their fields and zeros everywhere else.
#include "support/Check.h"
#include "support/ScratchDirectory.h"

#include <ri32/Database.h>
#include <ri32/Schema.h>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace kd = ri32::kivdes;
namespace nc = ri32::netcnf;

// One value of a row as it was stored.
struct Value {
    enum Kind { Integer, Real, Text, Blob, Null } kind = Null;
    std::int64_t n = 0;
    double d = 0;
    std::string bytes;
};
struct Row {
    bool bKivdes;
    std::vector<Value> values;
};

class Database {
public:
    Database() {
        m_path = m_scratch.PathOf("plant.sqlite");
        FUZZ_CHECK(sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr) == SQLITE_OK);
        Exec("PRAGMA synchronous = OFF");
        setenv("RI32_DATABASE", m_path.c_str(), 1);
    }
    ~Database() { sqlite3_close(m_db); }

    bool Exec(const std::string& sql) {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    void Insert(const ri32::Table& table, const std::vector<Value>& values) {
        std::string sql = "INSERT INTO \"" + std::string(table.name) + "\" VALUES (";
        for (std::size_t i = 0; i < values.size(); ++i)
            sql += i ? ", ?" : "?";
        sql += ")";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return; // the table lacks a column, or is not there
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            const int index = static_cast<int>(i + 1);
            switch (v.kind) {
            case Value::Integer:
                sqlite3_bind_int64(s, index, v.n);
                break;
            case Value::Real:
                sqlite3_bind_double(s, index, v.d);
                break;
            case Value::Text:
                sqlite3_bind_text(s, index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case Value::Blob:
                sqlite3_bind_blob(s, index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            case Value::Null:
                sqlite3_bind_null(s, index);
                break;
            }
        }
        sqlite3_step(s); // constraints of the proper schema may refuse the row
        sqlite3_finalize(s);
    }

private:
    fuzz::ScratchDirectory m_scratch;
    std::string m_path;
    sqlite3* m_db = nullptr;
};

Database& Db() {
    static Database db;
    return db;
}

const ri32::Table& TableNamed(std::string_view name) {
    return *ri32::FindTable(name);
}

// Column lists without types or constraints, with every column or without the last.
std::string LooseTableSql(const ri32::Table& table, bool bDropLast) {
    std::string sql = "CREATE TABLE \"" + std::string(table.name) + "\" (";
    const std::size_t n = table.columns.size() - (bDropLast ? 1 : 0);
    for (std::size_t i = 0; i < n; ++i)
        sql += (i ? ", \"" : "\"") + std::string(table.columns[i].name) + "\"";
    return sql + ")";
}

// The tables are made afresh only when the layout changes (schema changes are costly); else emptied.
void LayOutTables(FuzzedDataProvider& in) {
    static int s_nLayout = -1;
    const int nLayout = in.ConsumeIntegralInRange(0, 3);
    Db().Exec("BEGIN");
    if (nLayout == s_nLayout) {
        for (const ri32::Table& t : ri32::Tables())
            Db().Exec("DELETE FROM \"" + std::string(t.name) + "\"");
        return;
    }
    s_nLayout = nLayout;
    for (const ri32::Table& t : ri32::Tables())
        Db().Exec("DROP TABLE IF EXISTS \"" + std::string(t.name) + "\"");
    switch (nLayout) {
    case 0:
        for (const ri32::Table& t : ri32::Tables())
            Db().Exec(ri32::CreateTableSql(t));
        break;
    case 1:
        for (const ri32::Table& t : ri32::Tables())
            Db().Exec(LooseTableSql(t, false));
        break;
    case 2:
        for (const ri32::Table& t : ri32::Tables())
            Db().Exec(LooseTableSql(t, true));
        break;
    default:
        Db().Exec(LooseTableSql(TableNamed("NETCNF"), false)); // KIVDES missing
        break;
    }
}

Value MakeValue(FuzzedDataProvider& in) {
    Value v;
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        v.kind = Value::Integer;
        v.n = in.ConsumeIntegral<std::int64_t>();
        break;
    case 1:
        v.kind = Value::Integer;
        v.n = in.ConsumeIntegralInRange<std::int64_t>(-2, 300);
        break;
    case 2:
        v.kind = Value::Real;
        v.d = in.ConsumeFloatingPoint<double>();
        break;
    case 3:
        v.kind = Value::Text;
        v.bytes = in.ConsumeRandomLengthString(48);
        break;
    case 4:
        v.kind = Value::Blob;
        v.bytes = in.ConsumeRandomLengthString(48);
        break;
    case 5:
        v.kind = Value::Text; // long: far beyond any field
        v.bytes.assign(in.ConsumeIntegralInRange<std::size_t>(0, 70000), in.ConsumeIntegral<char>());
        break;
    default:
        v.kind = Value::Null;
        break;
    }
    return v;
}

std::vector<Row> FillRows(FuzzedDataProvider& in) {
    std::vector<Row> rows;
    const int nRows = in.ConsumeIntegralInRange(0, 6);
    for (int r = 0; r < nRows; ++r) {
        Row row{in.ConsumeBool(), {}};
        const ri32::Table& table = TableNamed(row.bKivdes ? "KIVDES" : "NETCNF");
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            row.values.push_back(MakeValue(in));
        Db().Insert(table, row.values);
        rows.push_back(std::move(row));
    }
    Db().Exec("COMMIT");
    return rows;
}

void PutText(std::vector<std::uint8_t>& key, int offset, int size, const Value& v) {
    if (v.kind == Value::Text || v.kind == Value::Blob)
        std::memcpy(key.data() + offset, v.bytes.data(), std::min<std::size_t>(v.bytes.size(), size));
}

// A key made from a stored row, so that calls find rows.
std::vector<std::uint8_t> KeyFromRow(const Row& row) {
    std::vector<std::uint8_t> key(row.bKivdes ? kd::kKeyLength : nc::kKeyLength, 0);
    if (!row.bKivdes) {
        PutText(key, nc::kAddressOffset, nc::kAddressSize, row.values[0]);
        return key;
    }
    PutText(key, kd::kTypeNameOffset, kd::kTypeNameSize, row.values[0]);
    for (int i = 0; i < kd::kParamCount; ++i) {
        const Value& v = row.values[1 + i];
        const auto word = static_cast<std::uint16_t>(v.kind == Value::Integer ? v.n : 0);
        key[kd::kParamOffset + 2 * i] = static_cast<std::uint8_t>(word & 0xFF);
        key[kd::kParamOffset + 2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    return key;
}

std::size_t TextLength(const std::uint8_t* p, int size) {
    return strnlen(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size));
}

// A text field of the record: NUL-terminated inside its room.
void CheckTextField(const std::uint8_t* record, int offset, int size) {
    FUZZ_CHECK(TextLength(record + offset, size) < static_cast<std::size_t>(size));
}

// The key field's text as found: the key's text, cut to the room of the field.
void CheckKeyText(const std::uint8_t* record, const std::uint8_t* key, int offset, int size) {
    CheckTextField(record, offset, size);
    const std::size_t nKey = TextLength(key + offset, size);
    const std::size_t nRecord = TextLength(record + offset, size);
    FUZZ_CHECK(nRecord == std::min<std::size_t>(nKey, size - 1));
    FUZZ_CHECK(std::memcmp(record + offset, key + offset, nRecord) == 0);
}

void CheckZeros(const std::uint8_t* record, int from, int to) {
    for (int i = from; i < to; ++i)
        FUZZ_CHECK(record[i] == 0);
}

void CheckFound(bool bKivdes, const std::uint8_t* record, const std::uint8_t* key) {
    if (!bKivdes) {
        CheckKeyText(record, key, nc::kAddressOffset, nc::kAddressSize);
        CheckZeros(record, nc::kAddressOffset + nc::kAddressSize, nc::kTypeNameOffset);
        CheckTextField(record, nc::kTypeNameOffset, nc::kTypeNameSize);
        CheckZeros(record, nc::kTypeNameOffset + nc::kTypeNameSize, nc::kRecordLength);
        return;
    }
    CheckKeyText(record, key, kd::kTypeNameOffset, kd::kTypeNameSize);
    FUZZ_CHECK(std::memcmp(record + kd::kParamOffset, key + kd::kParamOffset, 2 * kd::kParamCount) == 0);
    CheckZeros(record, kd::kKeyLength, kd::kDescriptionOffset);
    CheckTextField(record, kd::kDescriptionOffset, kd::kDescriptionSize);
    CheckTextField(record, kd::kAltDescriptionOffset, kd::kAltDescriptionSize);
    CheckZeros(record, kd::kAltDescriptionOffset + kd::kAltDescriptionSize, kd::kRecordLength);
}

void Call(FuzzedDataProvider& in, const std::vector<Row>& rows) {
    const int nTable = in.ConsumeIntegralInRange(0, 4);
    const std::string made = in.ConsumeRandomLengthString(10);
    const char* pszTable = nTable == 0   ? "KIVDES"
                           : nTable == 1 ? "NETCNF"
                           : nTable == 2 ? "TEXTS"
                           : nTable == 3 ? nullptr
                                         : made.c_str();
    const bool bKivdes = nTable == 0;
    const int nRightKeyNo = bKivdes ? kd::kKeyNumber : nc::kKeyNumber;
    const int nKeyNo = in.ConsumeBool() ? nRightKeyNo : in.ConsumeIntegral<int>();
    const int nMode = in.ConsumeIntegralInRange(0, 9) ? RI32_READ_EQUAL : in.ConsumeIntegral<int>();

    std::vector<std::uint8_t> key;
    if (!rows.empty() && in.ConsumeBool()) {
        key = KeyFromRow(rows[in.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)]);
        key.resize(key.size() + in.ConsumeIntegralInRange(0, 3));
    } else {
        key = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 40));
    }
    const int nKeyLen = static_cast<int>(key.size());
    const int nRecLen = in.ConsumeIntegralInRange(0, 260);
    const bool bShared = in.ConsumeBool();

    // The record buffer ends where the caller says it ends (AddressSanitizer sees any byte beyond);
    // a key that shares the buffer is its first bytes.
    std::vector<std::uint8_t> record(
        static_cast<std::size_t>(bShared ? std::max(nRecLen, nKeyLen) : nRecLen));
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(0xA5 ^ i);
    if (bShared)
        std::copy(key.begin(), key.end(), record.begin());
    const std::vector<std::uint8_t> before = record;
    const std::vector<std::uint8_t> keyCopy = key;
    void* pKey = bShared ? static_cast<void*>(record.data()) : (key.empty() ? nullptr : key.data());
    void* pRecord = record.empty() ? nullptr : record.data();

    const short rc = DbGet(pszTable, nKeyNo, pKey, nKeyLen, pRecord, nRecLen, nMode, 0, 0);
    FUZZ_CHECK(rc >= RI32_OK && rc <= RI32_ERR_ARGUMENT);
    if (!bShared)
        FUZZ_CHECK(key == keyCopy);
    if (rc != RI32_OK) {
        FUZZ_CHECK(record == before);
        return;
    }
    FUZZ_CHECK(nTable <= 1 && nMode == RI32_READ_EQUAL);
    const int nLength = bKivdes ? kd::kRecordLength : nc::kRecordLength;
    FUZZ_CHECK(nRecLen >= nLength && nKeyLen >= (bKivdes ? kd::kKeyLength : nc::kKeyLength));
    FUZZ_CHECK(std::equal(record.begin() + nLength, record.end(), before.begin() + nLength));
    CheckFound(bKivdes, record.data(), bShared ? before.data() : keyCopy.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    LayOutTables(in);
    const std::vector<Row> rows = FillRows(in);
    const int nCalls = in.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < nCalls; ++i)
        Call(in, rows);
    return 0;
}
