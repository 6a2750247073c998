#include "Scratch.h"

#include <ri32/Database.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

using ri32test::BuildDatabase;
using ri32test::EnvSetting;
using ri32test::PlantTables;
using ri32test::ScratchDir;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kUntouched = 0xCC;

void Put(Bytes& bytes, std::size_t offset, std::string_view text) {
    std::memcpy(bytes.data() + offset, text.data(), text.size());
}

Bytes DescriptionKey(std::string_view typeName, std::array<unsigned, 4> params) {
    Bytes key(22, 0);
    Put(key, 0, typeName.substr(0, 14));
    for (std::size_t i = 0; i < params.size(); ++i) {
        key[14 + 2 * i] = static_cast<std::uint8_t>(params[i] & 0xFF);
        key[15 + 2 * i] = static_cast<std::uint8_t>(params[i] >> 8);
    }
    return key;
}

Bytes AddressKey(std::string_view address) {
    Bytes key(8, 0);
    Put(key, 0, address.substr(0, 8));
    return key;
}

short GetDescription(Bytes& key, Bytes& record, const char* table = "KIVDES") {
    return DbGet(table, 1, key.data(), 22, record.data(), 186, 5, 0, 0);
}

std::string TextAt(const Bytes& record, std::size_t offset) {
    return std::string(reinterpret_cast<const char*>(record.data() + offset));
}

void RunSql(const std::filesystem::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

class DbGetTest : public testing::Test {
protected:
    void SetUp() override { BuildDatabase(dir, db, PlantTables()); }

    ScratchDir dir;
    std::filesystem::path db = dir.file("plant.sqlite");
    EnvSetting setting{"RI32_DATABASE", db.string()};
};

TEST_F(DbGetTest, DescriptionRecordHasKeyAndTextsAtTheirOffsetsAndZerosElsewhere) {
    Bytes key = DescriptionKey("CaseCtl-2", {1, 1, 0, 0});
    Bytes record(200, kUntouched);
    ASSERT_EQ(GetDescription(key, record), RI32_OK);

    Bytes expected(186, 0);
    Put(expected, 0, "CaseCtl-2");
    expected[14] = 1;
    expected[16] = 1;
    Put(expected, 38, "Air temp.");
    Put(expected, 70, "Air");
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 186), expected);
    EXPECT_EQ(Bytes(record.begin() + 186, record.end()), Bytes(14, kUntouched)) << "written past 186 bytes";
}

TEST_F(DbGetTest, DescriptionLookupMatchesEveryParameterByte) {
    Bytes key = DescriptionKey("PackCtl-4", {255, 254, 253, 252});
    Bytes record(186, kUntouched);
    ASSERT_EQ(GetDescription(key, record), RI32_OK);
    EXPECT_EQ(TextAt(record, 38), "Alarm");
    EXPECT_EQ(Bytes(record.begin() + 14, record.begin() + 22), Bytes({255, 0, 254, 0, 253, 0, 252, 0}));

    Bytes emptyAlt = DescriptionKey("CaseCtl-2", {1, 2, 0, 0});
    ASSERT_EQ(GetDescription(emptyAlt, record), RI32_OK);
    EXPECT_EQ(TextAt(record, 38), "Evap. temp.");
    EXPECT_EQ(record[70], 0);
}

TEST_F(DbGetTest, NetworkRecordReadIntoTheKeyBuffer) {
    Bytes buffer(58, 0);
    Put(buffer, 0, "001:006");
    ASSERT_EQ(DbGet("NETCNF", 0, buffer.data(), 8, buffer.data(), 58, 5, 0, 0), RI32_OK);
    EXPECT_EQ(TextAt(buffer, 0), "001:006");
    EXPECT_EQ(TextAt(buffer, 39), "PackCtl-4");
    EXPECT_EQ(std::count(buffer.begin() + 8, buffer.begin() + 39, 0), 31);
}

struct RefusedCase {
    const char* what;
    const char* table;
    int keyNo;
    Bytes key;
    int keyLen;
    int recLen;
    int mode;
    short expected;
};

TEST_F(DbGetTest, RefusedReadsGiveTheirCodeAndLeaveTheRecordBuffer) {
    const Bytes caseKey = DescriptionKey("CaseCtl-2", {1, 1, 0, 0});
    const std::vector<RefusedCase> cases = {
        {"no such type", "KIVDES", 1, DescriptionKey("Unknown", {1, 1, 0, 0}), 22, 186, 5,
         RI32_ERR_NOT_FOUND},
        {"parameter word above 255", "KIVDES", 1, DescriptionKey("CaseCtl-2", {0x101, 1, 0, 0}), 22, 186, 5,
         RI32_ERR_NOT_FOUND},
        {"type name differs in case", "KIVDES", 1, DescriptionKey("casectl-2", {1, 1, 0, 0}), 22, 186, 5,
         RI32_ERR_NOT_FOUND},
        {"no such address", "NETCNF", 0, AddressKey("002:001"), 8, 58, 5, RI32_ERR_NOT_FOUND},
        {"table name in lower case", "kivdes", 1, caseKey, 22, 186, 5, RI32_ERR_UNKNOWN_TABLE},
        {"texts table", "TEXTS", 1, caseKey, 22, 186, 5, RI32_ERR_UNKNOWN_TABLE},
        {"empty table name", "", 1, caseKey, 22, 186, 5, RI32_ERR_UNKNOWN_TABLE},
        {"null table name", nullptr, 1, caseKey, 22, 186, 5, RI32_ERR_UNKNOWN_TABLE},
        {"record buffer one byte short", "KIVDES", 1, caseKey, 22, 185, 5, RI32_ERR_RECORD_TOO_SMALL},
        {"negative record length", "KIVDES", 1, caseKey, 22, -1, 5, RI32_ERR_RECORD_TOO_SMALL},
        {"key one byte short", "KIVDES", 1, caseKey, 21, 186, 5, RI32_ERR_KEY_TOO_SHORT},
        {"network key one byte short", "NETCNF", 0, AddressKey("001:001"), 7, 58, 5, RI32_ERR_KEY_TOO_SHORT},
        {"wrong key number", "KIVDES", 0, caseKey, 22, 186, 5, RI32_ERR_KEY_NUMBER},
        {"other mode", "KIVDES", 1, caseKey, 22, 186, 4, RI32_ERR_MODE},
    };
    for (const RefusedCase& c : cases) {
        Bytes key = c.key;
        Bytes record(200, kUntouched);
        EXPECT_EQ(DbGet(c.table, c.keyNo, key.data(), c.keyLen, record.data(), c.recLen, c.mode, 0, 0),
                  c.expected)
            << c.what;
        EXPECT_EQ(record, Bytes(200, kUntouched)) << c.what;
        EXPECT_EQ(key, c.key) << c.what;
    }
    Bytes key = caseKey;
    Bytes record(186, kUntouched);
    EXPECT_EQ(DbGet("KIVDES", 1, key.data(), 22, nullptr, 186, 5, 0, 0), RI32_ERR_ARGUMENT);
    EXPECT_EQ(DbGet("KIVDES", 1, nullptr, 22, record.data(), 186, 5, 0, 0), RI32_ERR_ARGUMENT);
}

TEST_F(DbGetTest, TableNameWithSqlIsUnknownAndChangesNothing) {
    RunSql(db, "CREATE TABLE x (a INTEGER); INSERT INTO x VALUES (1)");
    const std::string before = ri32test::ReadAll(db);
    Bytes key = DescriptionKey("CaseCtl-2", {1, 1, 0, 0});
    Bytes record(186, 0);
    for (const char* name : {"KIVDES; DROP TABLE x", "KIVDES; DROP TABLE KIVDES", "x' OR '1'='1",
                             "KIVDES\" WHERE 1=1 --", "NETCNF;"}) {
        EXPECT_EQ(GetDescription(key, record, name), RI32_ERR_UNKNOWN_TABLE) << name;
    }
    EXPECT_EQ(GetDescription(key, record), RI32_OK);
    EXPECT_EQ(TextAt(record, 38), "Air temp.");
    EXPECT_EQ(ri32test::ReadAll(db), before);
}

TEST_F(DbGetTest, KeyFieldsWithoutNulAreReadOnlyWithinTheKey) {
    // Exactly sized heap buffers: a read past the key would be caught by the address sanitizer.
    auto address = std::make_unique<std::uint8_t[]>(8);
    std::memcpy(address.get(), "001:0011", 8);
    Bytes record(58, kUntouched);
    EXPECT_EQ(DbGet("NETCNF", 0, address.get(), 8, record.data(), 58, 5, 0, 0), RI32_ERR_NOT_FOUND);

    auto description = std::make_unique<std::uint8_t[]>(22);
    std::memcpy(description.get(), "CaseCtl-2XXXXX", 14); // no NUL in the type name field
    std::memset(description.get() + 14, 0, 8);
    Bytes longRecord(186, kUntouched);
    EXPECT_EQ(DbGet("KIVDES", 1, description.get(), 22, longRecord.data(), 186, 5, 0, 0), RI32_ERR_NOT_FOUND);
}

TEST_F(DbGetTest, OverlongTextsInTheDatabaseAreCutToTheirFields) {
    RunSql(db, "INSERT INTO KIVDES VALUES ('ABCDEFGHIJKLMN', 9, 0, 0, 0,"
               " '0123456789012345678901234567890123456789', 'abcdefghijklmnopqrstuvwxyzabcdefghij');"
               "INSERT INTO NETCNF VALUES ('009:009', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')");
    auto key = std::make_unique<std::uint8_t[]>(22);
    std::memcpy(key.get(), "ABCDEFGHIJKLMN", 14);
    std::memset(key.get() + 14, 0, 8);
    key[14] = 9;
    Bytes record(200, kUntouched);
    ASSERT_EQ(DbGet("KIVDES", 1, key.get(), 22, record.data(), 186, 5, 0, 0), RI32_OK);
    EXPECT_EQ(TextAt(record, 0), "ABCDEFGHIJKLM");
    EXPECT_EQ(TextAt(record, 38), "0123456789012345678901234567890");
    EXPECT_EQ(TextAt(record, 70), "abcdefghijklmnopqrstuvwxyzabcde");
    EXPECT_EQ(Bytes(record.begin() + 102, record.begin() + 186), Bytes(84, 0));
    EXPECT_EQ(Bytes(record.begin() + 186, record.end()), Bytes(14, kUntouched));

    Bytes network(58, 0);
    Put(network, 0, "009:009");
    ASSERT_EQ(DbGet("NETCNF", 0, network.data(), 8, network.data(), 58, 5, 0, 0), RI32_OK);
    EXPECT_EQ(TextAt(network, 39), "ABCDEFGHIJKLM");
}

TEST(DbGetDatabase, MissingDamagedOrIncompleteDatabasesGiveTheirCode) {
    ScratchDir dir;
    const auto incomplete = dir.file("incomplete.sqlite");
    RunSql(incomplete, "CREATE TABLE NETCNF (address TEXT)");
    const auto garbage = dir.write("garbage.sqlite", std::string(4096, 'x'));
    const auto empty = dir.write("empty.sqlite", "");
    struct Case {
        std::filesystem::path path;
        const char* table;
        short expected;
    };
    const std::vector<Case> cases = {
        {dir.file("missing.sqlite"), "KIVDES", RI32_ERR_NO_DATABASE},
        {dir.path(), "KIVDES", RI32_ERR_NO_DATABASE},
        {garbage, "KIVDES", RI32_ERR_UNREADABLE},
        {empty, "KIVDES", RI32_ERR_NO_TABLE},
        {incomplete, "KIVDES", RI32_ERR_NO_TABLE},
        {incomplete, "NETCNF", RI32_ERR_UNREADABLE}, // the table lacks the type name column
    };
    for (const Case& c : cases) {
        EnvSetting setting("RI32_DATABASE", c.path.string());
        Bytes buffer(186, 0);
        Put(buffer, 0, "001:001");
        const bool network = std::string_view(c.table) == "NETCNF";
        EXPECT_EQ(
            DbGet(c.table, network ? 0 : 1, buffer.data(), network ? 8 : 22, buffer.data(), 186, 5, 0, 0),
            c.expected)
            << c.path << " " << c.table;
    }
}

short TypeNameOf(const char* address, std::string& typeName) {
    Bytes buffer(58, 0);
    Put(buffer, 0, address);
    const short rc = DbGet("NETCNF", 0, buffer.data(), 8, buffer.data(), 58, 5, 0, 0);
    typeName = TextAt(buffer, 39);
    return rc;
}

TEST(DbGetDatabase, FollowsTheSettingAndReplacedOrRemovedFiles) {
    ScratchDir dir;
    const auto first = dir.file("first.sqlite");
    const auto second = dir.file("second.sqlite");
    BuildDatabase(dir, first, {{"NETCNF", "address,type_name\n001:001,First\n"}});
    BuildDatabase(dir, second, {{"NETCNF", "address,type_name\n001:001,Second\n"}});
    std::string typeName;
    {
        EnvSetting setting("RI32_DATABASE", first.string());
        ASSERT_EQ(TypeNameOf("001:001", typeName), RI32_OK);
        EXPECT_EQ(typeName, "First");
    }
    EnvSetting setting("RI32_DATABASE", second.string());
    ASSERT_EQ(TypeNameOf("001:001", typeName), RI32_OK);
    EXPECT_EQ(typeName, "Second");

    std::filesystem::rename(first, second); // replaced under the open connection
    ASSERT_EQ(TypeNameOf("001:001", typeName), RI32_OK);
    EXPECT_EQ(typeName, "First");

    std::filesystem::remove(second);
    EXPECT_EQ(TypeNameOf("001:001", typeName), RI32_ERR_NO_DATABASE);
}

TEST(DbGetDatabase, WithoutTheSettingReadsRi32SqliteInTheWindowsDirectory) {
    ScratchDir dir;
    BuildDatabase(dir, dir.file("ri32.sqlite"), {{"NETCNF", "address,type_name\n001:002,InWindowsDir\n"}});
    EnvSetting windows("WINDIR", dir.path().string());
    for (const std::optional<std::string>& unset :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        EnvSetting setting("RI32_DATABASE", unset);
        std::string typeName;
        ASSERT_EQ(TypeNameOf("001:002", typeName), RI32_OK);
        EXPECT_EQ(typeName, "InWindowsDir");
    }
}

TEST(DbGetDatabase, SamplePlantDatabaseDescribesTheCaseController) {
    EnvSetting setting("RI32_DATABASE", DERODE_BINARY_DIR "/samples/plant/ri32.sqlite");
    std::string typeName;
    ASSERT_EQ(TypeNameOf("001:001", typeName), RI32_OK);
    Bytes key = DescriptionKey(typeName, {1, 1, 0, 0});
    Bytes record(186, 0);
    ASSERT_EQ(GetDescription(key, record), RI32_OK);
    EXPECT_EQ(TextAt(record, 38), "Air temp.");
}

} // namespace
