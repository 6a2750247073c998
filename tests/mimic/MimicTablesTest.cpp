// The table reader on small databases built with ri32db: a good mimic read into the descriptions the
// library takes, and every kind of bad row reported with its table, row number, key and reason.
#include "MimicTables.h"

#include "Database.h"
#include "HostTableChecks.h"

#include "Scratch.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using mimic::readMimic;
using ri32test::BuildDatabase;
using ri32test::ScratchDir;
using ri32test::TableTexts;

constexpr char kMimicHeader[] = "name,width,height,background,bool_on,bool_off\n";
constexpr char kParmViewHeader[] =
    "address,type_name,mimic,pos_x,pos_y,title,link_ref,link_mimic,frame,flags\n";
constexpr char kViewHeader[] =
    "address,type_name,mimic,pos_x,pos_y,view_no,par1,par2,par3,par4,type,offset_x,"
    "offset_y,kind,symbols,lead,trail,font,font_size,colour,picture\n";

// A symbol view and a text view of a case controller, and a picture view of a cold room; a parameter
// view of another mimic that must not be read.
std::string goodViews() {
    return std::string(kViewHeader) +
           "001:002,CaseCtl-2,M,10,30,1,2,1,0,0,248,0,0,0,snowflk=0..0; defrost=1..1,,,,0,,\n"
           "001:002,CaseCtl-2,M,10,30,2,1,1,0,0,250,20,0,1,,-*?Use Parameter Description?*-,\u00B0"
           "C,Courier New,100,#0A2A78,\n"
           "001:003,ColdRoom-1,M,50,80,1,0,0,0,0,0,0,0,3,,,,,0,,room.bmp\n"
           "001:003,ColdRoom-1,Other,5,5,1,1,1,0,0,250,0,0,1,,,,,0,,\n";
}

TableTexts goodTables() {
    return {{"MIMIC", std::string(kMimicHeader) + "M,200,100,,an,aus\nOther,0,0,,,\n"},
            {"PARMVIEW", std::string(kParmViewHeader) +
                             "001:002,CaseCtl-2,M,10,30,Case 2,7,Other,1,selected crossed\n"
                             "001:009,CaseCtl-2,M,90,30,No views yet,0,,0,\n"},
            {"DERODE", goodViews()}};
}

class MimicTablesTest : public ::testing::Test {
protected:
    std::filesystem::path build(const TableTexts& tables) {
        const std::filesystem::path db = dir.file("plant" + std::to_string(++m_count) + ".sqlite");
        BuildDatabase(dir, db, tables);
        return db;
    }

    // The hosts and ri32db judge a bad row alike: a database another program wrote with the row in it
    // is read with one error that holds expected, and the import of the table with the row refuses it
    // with the same reason, once.
    void expectRefused(const char* name, const TableTexts& good, const std::string& table,
                       const std::string& rows, const std::string& expected) {
        const std::filesystem::path written = build(good);
        ri32test::WriteRawRows(written, table, rows + "\n");
        const mimic::TableRead read = readMimic(written, "M");
        EXPECT_FALSE(read.mimic) << name;
        ASSERT_EQ(read.errors.size(), 1u) << name << ": " << ::testing::PrintToString(read.errors);
        EXPECT_NE(read.errors[0].find(expected), std::string::npos) << name << ": " << read.errors[0];

        const std::size_t labelEnd = expected.find("): ");
        const std::string reason = labelEnd == std::string::npos ? expected : expected.substr(labelEnd + 3);
        const std::filesystem::path csv =
            dir.write(table + "-" + std::to_string(++m_count) + ".csv", good.at(table) + rows + "\n");
        const ri32db::Outcome imported =
            ri32db::ImportTable(build(good), table, csv, ri32db::HostTableRules());
        ASSERT_EQ(imported.errors.size(), 1u) << name << ": " << ::testing::PrintToString(imported.errors);
        EXPECT_NE(imported.errors[0].find(reason), std::string::npos) << name << ": " << imported.errors[0];
    }

    ScratchDir dir;

private:
    int m_count = 0;
};

TEST_F(MimicTablesTest, ReadsTheMimicItsParameterViewsAndTheirViewDescriptions) {
    const mimic::TableRead read = readMimic(build(goodTables()), "M");
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    ASSERT_TRUE(read.mimic);
    const mimic::Mimic& m = *read.mimic;
    EXPECT_EQ(m.width, 200);
    EXPECT_EQ(m.height, 100);
    EXPECT_EQ(m.boolOn, "an");
    EXPECT_EQ(m.boolOff, "aus");
    ASSERT_EQ(m.parmViews.size(), 3u); // in key order, the one of mimic Other left out
    EXPECT_EQ(m.parmViews[0].key.text(), "001:002 CaseCtl-2 M 10,30");
    EXPECT_EQ(m.parmViews[1].key.text(), "001:003 ColdRoom-1 M 50,80");
    EXPECT_EQ(m.parmViews[2].key.text(), "001:009 CaseCtl-2 M 90,30");
    EXPECT_TRUE(m.parmViews[2].views.empty());
    EXPECT_EQ(m.parmViews[2].settings.title, "No views yet");

    const mimic::ParmViewSettings& settings = m.parmViews[0].settings;
    EXPECT_EQ(settings.title, "Case 2");
    EXPECT_EQ(settings.linkRef, 7);
    EXPECT_EQ(settings.linkMimic, "Other");
    EXPECT_TRUE(settings.frame);
    EXPECT_EQ(settings.flags, 0x420u);

    const APPLKEY key = m.parmViews[0].key.toApplKey();
    EXPECT_STREQ(key.szSysAdr, "001:002");
    EXPECT_STREQ(key.szName, "CaseCtl-2");
    EXPECT_STREQ(key.szMimic, "M");
    EXPECT_EQ(+key.nPosX, 10);
    EXPECT_EQ(+key.nPosY, 30);

    ASSERT_EQ(m.parmViews[0].views.size(), 2u);
    const DERODEECT& symbol = m.parmViews[0].views[0].obj;
    EXPECT_STREQ(symbol.szName, "CaseCtl-2");
    EXPECT_STREQ(symbol.szMimic, "M");
    EXPECT_EQ(+symbol.wVersion, 1);
    EXPECT_EQ(symbol.byViewNo, 1);
    EXPECT_EQ(symbol.byParId1, 2);
    EXPECT_EQ(symbol.byParId2, 1);
    EXPECT_EQ(symbol.byParType, 248);
    EXPECT_EQ(symbol.byKind, 0);
    EXPECT_STREQ(symbol.aSymbols[0].szSymbol, "snowflk");
    EXPECT_STREQ(symbol.aSymbols[1].szSymbol, "defrost");
    EXPECT_EQ(+symbol.aSymbols[1].fFrom, 1.0f);
    EXPECT_EQ(+symbol.aSymbols[1].fTo, 1.0f);
    EXPECT_EQ(symbol.aSymbols[2].szSymbol[0], '\0');

    const DERODEECT& text = m.parmViews[0].views[1].obj;
    EXPECT_EQ(text.byKind, 1);
    EXPECT_EQ(+text.nPosX, 20);
    EXPECT_STREQ(text.szLeadText, "-*?Use Parameter Description?*-");
    EXPECT_STREQ(text.szTrailText, "\xB0"
                                   "C");
    EXPECT_STREQ(text.szFontName, "Courier New");
    EXPECT_EQ(+text.nFontSize, 100);
    EXPECT_EQ(+text.crText, RGB(0x0A, 0x2A, 0x78));

    const DERODEECT& picture = m.parmViews[1].views[0].obj;
    EXPECT_EQ(picture.byKind, 3);
    EXPECT_STREQ(picture.szPicture, "room.bmp");
}

// One bad row among good ones, and the message that names it. Rows count in key order, so the
// cold room's rows come after the case controller's.
TEST_F(MimicTablesTest, ReportsEachBadRowWithItsRowNumberKeyAndReason) {
    const std::string caseView = "001:002,CaseCtl-2,M,10,30,";
    struct Case {
        const char* name;
        std::string table;
        std::string row; // appended to the table's good rows
        std::string expected;
    };
    const Case cases[] = {
        {"kind", "DERODE", caseView + "3,1,2,0,0,250,0,40,7,,,,,0,,",
         "DERODE row 3 (001:002 CaseCtl-2 M 10,30 view 3): kind: 7 is not a view kind"},
        {"title kind", "DERODE", caseView + "3,1,2,0,0,250,0,40,2,,,,,0,,", "kind: 2 is the title view"},
        {"symbol entry", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,fan=1,,,,0,,",
         "row 3 (001:002 CaseCtl-2 M 10,30 view 3): symbols: \"fan=1\" is not of the form name=from..to"},
        {"symbol name", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,compressor=0..1,,,,0,,",
         "symbols: symbol name \"compressor\" must have 1 to 8 characters"},
        {"symbol range", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,fan=2..1,,,,0,,",
         "range of fan is empty"},
        {"nine symbols", "DERODE",
         caseView +
             "3,1,2,0,0,248,0,40,0,a=0..0;b=1..1;c=2..2;d=3..3;e=4..4;f=5..5;g=6..6;h=7..7;i=8..8,,,,0,,",
         "more than 8 symbols"},
        {"no symbol", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,,,,,0,,",
         "a symbol view needs at least one symbol"},
        {"numbering", "DERODE", caseView + "4,1,2,0,0,250,0,40,1,,,,,0,,",
         "view_no: the views of a parameter view are numbered 1, 2, 3, ... without gaps; view 3 is missing"},
        {"gap told once", "DERODE",
         caseView + "5,1,2,0,0,250,0,40,1,,,,,0,,\n" + caseView + "6,1,2,0,0,250,0,60,1,,,,,0,,",
         "DERODE row 3 (001:002 CaseCtl-2 M 10,30 view 5): view_no: the views of a parameter view are "
         "numbered 1, 2, 3, ... without gaps; views 3 to 4 are missing"},
        {"symbol path", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,../fan=1..1,,,,0,,",
         "symbols: symbol name \"../fan\" is a path: give the name of a built-in symbol or of a file "
         "NAME.ico"},
        {"first view", "DERODE", "001:004,CaseCtl-2,M,10,30,1,1,2,0,0,250,5,0,1,,,,,0,,",
         "DERODE row 5 (001:004 CaseCtl-2 M 10,30 view 1): offset_x: view 1 sits at its parameter view's "
         "origin"},
        {"fourth byte", "DERODE", caseView + "3,1,2,0,4,0,0,40,1,,,,,0,,", "par4: a view with a fourth"},
        {"text on symbol", "DERODE", caseView + "3,1,2,0,0,248,0,40,0,fan=1..1,Air,,,0,,",
         "lead: only text views (kind 1) have a lead"},
        {"colour", "DERODE", caseView + "3,1,2,0,0,250,0,40,1,,,,,0,red,",
         "colour: \"red\" is not a colour #RRGGBB"},
        {"font size", "DERODE", caseView + "3,1,2,0,0,250,0,40,1,,,,,1001,,",
         "font_size: 1001 is outside 0..1000"},
        {"picture path", "DERODE", "001:003,ColdRoom-1,M,50,80,2,0,0,0,0,0,0,40,3,,,,,0,,../room.bmp",
         "picture: \"../room.bmp\" is a path: give the name of a bitmap file in the picture directory"},
        {"picture on text", "DERODE", caseView + "3,1,2,0,0,250,0,40,1,,,,,0,,x.bmp",
         "picture: only picture views (kind 3) have a picture"},
        {"address", "DERODE", "001:300,CaseCtl-2,M,10,30,1,1,1,0,0,250,0,0,1,,,,,0,,",
         "address: \"001:300\" is not a controller address"},
        {"all controllers", "DERODE", "255:255,CaseCtl-2,M,10,30,1,1,1,0,0,250,0,0,1,,,,,0,,",
         "address: 255:255 means all controllers"},
        {"flag name", "PARMVIEW", "001:005,CaseCtl-2,M,10,30,,0,,0,selected blinking",
         "PARMVIEW row 2 (001:005 CaseCtl-2 M 10,30): flags: \"blinking\" is not a flag"},
        {"link without mimic", "PARMVIEW", "001:005,CaseCtl-2,M,10,30,,3,,0,",
         "link_mimic: link 3 names no mimic"},
        {"link without number", "PARMVIEW", "001:005,CaseCtl-2,M,10,30,,0,Pack,0,",
         "link_ref: a link to Pack needs a reference number"},
        {"frame", "PARMVIEW", "001:005,CaseCtl-2,M,10,30,,0,,2,", "frame: 2 is outside 0..1"},
    };
    for (const Case& c : cases)
        expectRefused(c.name, goodTables(), c.table, c.row, c.expected);
}

TEST_F(MimicTablesTest, ReportsBadMimicRowsAndMimicsThatAreNotThere) {
    struct Case {
        const char* name;
        std::string mimics;
        std::string expected;
    };
    const Case cases[] = {
        {"width alone", "M,200,0,,,", "MIMIC row 1 (M): height: give width and height both"},
        {"too wide", "M,20000,100,,,", "MIMIC row 1 (M): width: 20000 is outside 0..16384"},
        {"too many pixels", "M,16384,16384,plan.bmp,,",
         "MIMIC row 1 (M): width: 16384 x 16384 is 268435456 pixels, more than the 67108864 (8192 x 8192) a "
         "mimic has"},
        {"one boolean text", "M,0,0,,an,", "bool_off: the boolean texts go in pairs"},
        {"background path", "M,0,0,pictures/plan.bmp,,", "background: \"pictures/plan.bmp\" is a path"},
    };
    TableTexts others = goodTables();
    others["MIMIC"] = std::string(kMimicHeader) + "Other,0,0,,,\n";
    for (const Case& c : cases)
        expectRefused(c.name, others, "MIMIC", c.mimics, c.expected);

    TableTexts tables = goodTables();
    tables["MIMIC"] = std::string(kMimicHeader) + "Other,0,0,,,\nPack,0,0,,,\n";
    const mimic::TableRead none = readMimic(build(tables), "M");
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_NE(none.errors[0].find("no mimic \"M\" in table MIMIC of "), std::string::npos) << none.errors[0];
    const mimic::TableRead unknown = readMimic(build(goodTables()), "m");
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_NE(unknown.errors[0].find("(it has: M, Other)"), std::string::npos) << unknown.errors[0];

    // A host given no mimic opens the first in key order.
    std::string error;
    TableTexts reversed = goodTables();
    reversed["MIMIC"] = std::string(kMimicHeader) + "Zeta,0,0,,,\nAlpha,0,0,,,\n";
    EXPECT_EQ(mimic::firstMimicName(build(reversed), error), "Alpha") << error;
    reversed["MIMIC"] = kMimicHeader;
    EXPECT_FALSE(mimic::firstMimicName(build(reversed), error));
    EXPECT_NE(error.find("has no mimic: table MIMIC is empty"), std::string::npos) << error;
}

// An import killed halfway leaves its journal; the reader, which may write the file, rolls it back.
TEST_F(MimicTablesTest, ReadsTheMimicAfterAnImportWasKilledHalfway) {
    const std::filesystem::path db = build(goodTables());
    const std::size_t parmViews = readMimic(db, "M").mimic->parmViews.size();
    ASSERT_NO_FATAL_FAILURE(ri32test::KillImportHalfway(dir, db));
    const mimic::TableRead read = readMimic(db, "M");
    EXPECT_EQ(read.errors, std::vector<std::string>{});
    ASSERT_TRUE(read.mimic);
    EXPECT_EQ(read.mimic->parmViews.size(), parmViews);
}

// A file written by other means than ri32db: cells of the wrong type, a database without the host's
// tables, no file at all.
TEST_F(MimicTablesTest, ReportsDatabasesItCannotReadFrom) {
    const std::filesystem::path db = build(goodTables());
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, "UPDATE DERODE SET offset_x = 'left' WHERE view_no = 2", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "UPDATE DERODE SET trail = 'a' || char(0) || char(1) || 'b' WHERE view_no = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    const mimic::TableRead typed = readMimic(db, "M");
    ASSERT_EQ(typed.errors.size(), 2u);
    EXPECT_NE(
        typed.errors[1].find("DERODE row 2 (001:002 CaseCtl-2 M 10,30 view 2): trail: \"a\\x00\\x01b\" holds "
                             "a NUL byte"),
        std::string::npos)
        << typed.errors[1];
    EXPECT_NE(
        typed.errors[0].find("DERODE row 2 (001:002 CaseCtl-2 M 10,30 view 2): offset_x: \"left\" is not a "
                             "whole number"),
        std::string::npos)
        << typed.errors[0];

    const std::filesystem::path older = dir.file("older.sqlite");
    ASSERT_EQ(sqlite3_open(older.string().c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle, "CREATE TABLE NETCNF (address TEXT, type_name TEXT)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);
    const mimic::TableRead noTables = readMimic(older, "M");
    ASSERT_EQ(noTables.errors.size(), 1u);
    EXPECT_NE(noTables.errors[0].find("has no table MIMIC"), std::string::npos) << noTables.errors[0];

    const mimic::TableRead missing = readMimic(dir.file("none.sqlite"), "M");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("none.sqlite: no such file"), std::string::npos) << missing.errors[0];
}

} // namespace
