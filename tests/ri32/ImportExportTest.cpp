#include "Database.h"
#include "Scratch.h"

#include <ri32/Database.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using ri32test::BuildDatabase;
using ri32test::PlantTables;
using ri32test::ReadAll;
using ri32test::ScratchDir;

std::string Export(const std::filesystem::path& db, const std::string& table) {
    std::ostringstream out;
    const ri32db::Outcome outcome = ri32db::ExportTable(db, table, out);
    EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
    return out.str();
}

std::string ExportAll(const std::filesystem::path& db) {
    return Export(db, "KIVDES") + Export(db, "NETCNF") + Export(db, "TEXTS");
}

TEST(Ri32dbExport, WritesAHeaderAndRowsInKeyOrderWithQuoting) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    EXPECT_EQ(Export(db, "NETCNF"), "address,type_name\r\n001:001,CaseCtl-2\r\n001:006,PackCtl-4\r\n");
    EXPECT_EQ(Export(db, "TEXTS"), "module,id,text\r\n"
                                   "ZOREDUV,-5,\"Two\nlines, and a \"\"quote\"\"\"\r\n"
                                   "ZOREDUV,300,Error accessing database\r\n");
}

TEST(Ri32dbExport, RoundTripGivesTheSameTables) {
    ScratchDir dir;
    const auto original = dir.file("original.sqlite");
    BuildDatabase(dir, original, PlantTables());

    const auto copy = dir.file("copy.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(copy).ok());
    for (const char* table : {"KIVDES", "NETCNF", "TEXTS"}) {
        const auto csv = dir.file(std::string(table) + ".csv");
        const ri32db::Outcome exported = ri32db::ExportTableToFile(original, table, csv);
        ASSERT_TRUE(exported.ok()) << exported.errors.front();
        const ri32db::Outcome imported = ri32db::ImportTable(copy, table, csv);
        ASSERT_TRUE(imported.ok()) << imported.errors.front();
        EXPECT_EQ(imported.rows, exported.rows) << table;
    }
    EXPECT_EQ(ExportAll(copy), ExportAll(original));
    EXPECT_FALSE(std::filesystem::exists(dir.file("KIVDES.csv.part")));
}

TEST(Ri32dbImport, ReimportReplacesTheRows) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto csv = dir.write("netcnf.csv", "address,type_name\n002:001,Other\n");
    ASSERT_TRUE(ri32db::ImportTable(db, "NETCNF", csv).ok());
    EXPECT_EQ(Export(db, "NETCNF"), "address,type_name\r\n002:001,Other\r\n");
}

struct BadImport {
    const char* table;
    std::string csv;
    std::vector<std::string> errors; // each after "<file>:"
};

TEST(Ri32dbImport, BadRowsAreReportedWithFileLineAndReason) {
    const std::string kivdesHeader = "type_name,par1,par2,par3,par4,description,alt_description\n";
    const std::vector<BadImport> cases = {
        {"KIVDES",
         kivdesHeader + "CaseCtl-2,1,1,0,0,Air temp.,Air\n"
                        "CaseCtl-2,1,2,0,0,Evap. temp.\n"
                        "CaseCtl-2,1,256,0,0,Fan,\n"
                        "CaseCtl-2,1,x,0,-1,Fan,\n"
                        "CaseCtl-2,1,3,0,0,0123456789012345678901234567890,0123456789012345678901234567890X\n"
                        "ABCDEFGHIJKLMN,1,1,0,0,Fan,\n"
                        "CaseCtl-2,1,1,0,0,Again,\n",
         {"3: 6 columns, expected 7 (type_name,par1,par2,par3,par4,description,alt_description)",
          "4: par2: 256 is outside 0..255", "5: par2: \"x\" is not a whole number in 0..255",
          "5: par4: -1 is outside 0..255",
          "6: alt_description: text of 32 characters is longer than the 31 the record field holds",
          "7: type_name: text of 14 characters is longer than the 13 the record field holds",
          "8: an earlier row has the same key (type_name,par1,par2,par3,par4)"}},
        {"TEXTS",
         "module,id,text\nZOREDUV,3x0,Text\nZOREDUV,,Text\nZOREDUV,40000,Text\n\"ZOREDUV\",\"1\","
         "\"multi\nline\"\nA,1\n",
         {"2: id: \"3x0\" is not a whole number in -32768..32767",
          "3: id: \"\" is not a whole number in -32768..32767", "4: id: 40000 is outside -32768..32767",
          "7: 2 columns, expected 3 (module,id,text)"}},
        {"NETCNF",
         "address,type_name\n1:1,CaseCtl-2\n001:001:,CaseCtl-2\n001:002,CaseCtl-2\n001:0a3,X\n",
         {"2: address: \"1:1\" is not an address of the form ddd:ddd",
          "3: address: \"001:001:\" is not an address of the form ddd:ddd",
          "5: address: \"001:0a3\" is not an address of the form ddd:ddd"}},
        {"NETCNF", "address,type\n001:001,CaseCtl-2\n", {"1: the header row must be address,type_name"}},
        {"NETCNF", "", {"1: no header row; expected address,type_name"}},
        {"NETCNF",
         "address,type_name\n001:001,CaseCtl-2\n001:002,\"Open\n",
         {"3: a quoted field is not closed"}},
    };
    for (const BadImport& c : cases) {
        ScratchDir dir;
        const auto db = dir.file("plant.sqlite");
        BuildDatabase(dir, db, {});
        const std::string csv = dir.write("bad.csv", c.csv).string();
        const ri32db::Outcome outcome = ri32db::ImportTable(db, c.table, csv);
        std::vector<std::string> expected;
        for (const std::string& e : c.errors) {
            expected.push_back(csv + ":" + e);
        }
        EXPECT_EQ(outcome.errors, expected) << c.csv;
        EXPECT_EQ(outcome.rows, 0);
    }
}

TEST(Ri32dbImport, FailedImportLeavesTheDatabaseAsItWas) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const std::string before = ExportAll(db);
    const auto csv = dir.write("bad.csv", "address,type_name\n009:001,New\n009:002,New\nbad,New\n");
    EXPECT_FALSE(ri32db::ImportTable(db, "NETCNF", csv).ok());
    EXPECT_EQ(ExportAll(db), before);

    ri32test::EnvSetting setting("RI32_DATABASE", db.string());
    std::vector<std::uint8_t> buffer(58, 0);
    std::memcpy(buffer.data(), "009:001", 7);
    EXPECT_EQ(DbGet("NETCNF", 0, buffer.data(), 8, buffer.data(), 58, 5, 0, 0), RI32_ERR_NOT_FOUND);
}

TEST(Ri32dbImport, RefusesUnknownTablesAndMissingFiles) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    const auto csv = dir.write("ok.csv", "address,type_name\n001:001,A\n");
    struct Case {
        std::filesystem::path db;
        const char* table;
        std::filesystem::path csv;
        const char* reason;
    };
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    for (const Case& c : {Case{db, "NETCNF; DROP TABLE KIVDES", csv, "unknown table"},
                          Case{db, "NETCNF", dir.file("none.csv"), "cannot read"},
                          Case{dir.file("none.sqlite"), "NETCNF", csv, "ri32db create"}}) {
        const ri32db::Outcome outcome = ri32db::ImportTable(c.db, c.table, c.csv);
        ASSERT_EQ(outcome.errors.size(), 1u) << c.table;
        EXPECT_NE(outcome.errors[0].find(c.reason), std::string::npos) << outcome.errors[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.sqlite")));
    EXPECT_EQ(Export(db, "KIVDES"), "type_name,par1,par2,par3,par4,description,alt_description\r\n");
}

TEST(Ri32dbTool, FailedImportExitsNonZeroAndNamesTheLine) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    const auto csv = dir.write("bad.csv", "address,type_name\n001:001,A\n001:002,A,extra\n");
    const auto log = dir.file("stderr.txt");
    const std::string tool = RI32DB_PATH;
    ASSERT_EQ(std::system((tool + " create " + db.string()).c_str()), 0);
    const int status = std::system(
        (tool + " import " + db.string() + " NETCNF " + csv.string() + " 2>" + log.string()).c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(ReadAll(log).find(csv.string() + ":3: 3 columns, expected 2"), std::string::npos)
        << ReadAll(log);
}

TEST(Ri32dbTool, ExportToAFullStandardOutputExitsNonZeroWithTheReason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto log = dir.file("stderr.txt");
    const std::string tool = RI32DB_PATH;
    const int status =
        std::system((tool + " export " + db.string() + " KIVDES >/dev/full 2>" + log.string()).c_str());
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadAll(log), "ri32db: cannot write standard output: No space left on device\n");
}

} // namespace
