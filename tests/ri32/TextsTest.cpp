#include "Scratch.h"

#include <ri32/RI32.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <type_traits>

namespace {

using ri32test::EnvSetting;
using ri32test::ScratchDir;

TEST(QOGetStringTxt, FindsTheTextByModuleAndIdAndEmptiesItOtherwise) {
    ScratchDir dir;
    const auto db = dir.file("texts.sqlite");
    ri32test::BuildDatabase(dir, db, ri32test::PlantTables());
    EnvSetting setting("RI32_DATABASE", db.string());

    CString text = "old";
    EXPECT_EQ(QOGetStringTxt("ZOREDUV", 300, text), 1);
    EXPECT_EQ(text, "Error accessing database");
    EXPECT_EQ(QOGetStringTxt("ZOREDUV", -5, text), 1);
    EXPECT_EQ(text, "Two\nlines, and a \"quote\"");

    struct Case {
        const char* module;
        short id;
    };
    for (const Case& c : {Case{"ZOREDUV", 301}, Case{"zoreduv", 300}, Case{"", 300}, Case{"ZOREDUV ", 300}}) {
        text = "old";
        EXPECT_EQ(QOGetStringTxt(c.module, c.id, text), 0) << c.module << " " << c.id;
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST(QOGetStringTxt, UnreadableDatabasesLeaveAnEmptyTextAndANegativeResult) {
    ScratchDir dir;
    const auto noTexts = dir.file("no-texts.sqlite");
    ri32test::BuildDatabase(dir, noTexts, {});
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(noTexts.c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, "DROP TABLE TEXTS", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    struct Case {
        std::filesystem::path path;
        int expected;
    };
    for (const Case& c : {Case{dir.file("missing.sqlite"), -RI32_ERR_NO_DATABASE},
                          Case{dir.write("garbage.sqlite", std::string(2048, '#')), -RI32_ERR_UNREADABLE},
                          Case{noTexts, -RI32_ERR_NO_TABLE}}) {
        EnvSetting setting("RI32_DATABASE", c.path.string());
        CString text = "old";
        EXPECT_EQ(QOGetStringTxt("ZOREDUV", 300, text), c.expected) << c.path;
        EXPECT_TRUE(text.IsEmpty()) << c.path;
    }
}

TEST(QOGetStringTxt, SamplePlantDatabaseHasTheDatabaseErrorText) {
    EnvSetting setting("RI32_DATABASE", DERODE_BINARY_DIR "/samples/plant/ri32.sqlite");
    CString text;
    EXPECT_EQ(QOGetStringTxt("ZOREDUV", 300, text), 1);
    EXPECT_EQ(text, "Error accessing database");
}

static_assert(std::has_virtual_destructor_v<CTreeCtrlEx>);

} // namespace
