// Error reports: the symbol list's record through GetLastError, and the database error box with its
// text from the plant database, captured at the message box.
#include "MimicWindow.h"
#include "TestDirectory.h"

#include <platform/MessageBox.h>
#include <platform/Module.h>
#include <platform/Resources.h>
#include <ri32/Schema.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using ErrorsTest = MimicWindowTest;

TEST_F(ErrorsTest, GetLastErrorReportsTheSymbolFilesThatFailedOnce) {
    TestDirectory dir;
    CDerOdeect head(&wnd);
    head.GetLastErrorText(1); // whatever earlier tests left
    ASSERT_EQ(head.SetSymbolPath(dir.Prefix().c_str()), 1);
    DestroyIcon(head.GetImage("nosymbol", 0));

    EXPECT_EQ(head.GetLastErrorText(1), (dir.Prefix() + "nosymbol.ico\n").c_str());
    EXPECT_EQ(head.GetLastErrorText(1), "");

    DestroyIcon(head.GetImage("missing1", 0));
    DestroyIcon(head.GetImage("missing2", 1));
    CString csError = "untouched";
    EXPECT_EQ(head.GetLastError(2, csError), 0);
    EXPECT_EQ(csError, "untouched");
    EXPECT_EQ(head.GetLastErrorText(0), "");
    EXPECT_EQ(head.GetLastError(1, csError), 2);
    EXPECT_EQ(csError, (dir.Prefix() + "missing1.ico\n" + dir.Prefix() + "missing2.ico\n").c_str());
    EXPECT_EQ(head.GetLastError(1, csError), 0);
    EXPECT_EQ(csError, "");
}

// A plant database that holds one text for the library.
void WriteTextsDatabase(const std::string& file, const char* pszText) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string error;
    ASSERT_TRUE(ri32::CreateSchema(db, error)) << error;
    const ri32::Table* pTexts = ri32::FindTable("TEXTS");
    ASSERT_NE(pTexts, nullptr);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ri32::InsertSql(*pTexts).c_str(), -1, &insert, nullptr), SQLITE_OK);
    sqlite3_bind_text(insert, 1, "ZOREDUV", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, 300);
    sqlite3_bind_text(insert, 3, pszText, -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

struct ShownBox {
    std::string text;
    UINT nType;
    HINSTANCE hResource; // the current resource module while the box is up
};

class DatabaseErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = PlatformSetMessageBoxHandler([this](const char* pszText, UINT nType) {
            m_shown.push_back({pszText, nType, AfxGetResourceHandle()});
            return IDOK;
        });
    }
    void TearDown() override { PlatformSetMessageBoxHandler(m_previous); }

    std::vector<ShownBox> m_shown;
    PlatformMessageBoxHandler m_previous;
};

TEST_F(DatabaseErrorBox, ShowsTheDatabaseTextAndTheCode) {
    TestDirectory dir;
    const std::string database = (dir.Path() / "plant.sqlite").string();
    WriteTextsDatabase(database, "Error accessing database");
    const ScopedEnvironment setting("RI32_DATABASE", database);

    const HINSTANCE hBefore = AfxGetResourceHandle();
    EXPECT_EQ(TranslateDbError(-5, "", "", ""), 1);
    EXPECT_EQ(TranslateDbError(2147483647, "a", "b", "c"), 1);
    EXPECT_EQ(AfxGetResourceHandle(), hBefore);

    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[0].text, "Error accessing database\nnRc = -5");
    EXPECT_EQ(m_shown[0].nType, MB_OK);
    EXPECT_EQ(m_shown[1].text, "Error accessing database\nnRc = 2147483647");
    // The library's own resources were the current ones while the box was up.
    const LPCSTR lpszIcon = MAKEINTRESOURCE(135);
    EXPECT_EQ(m_shown[0].hResource, AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON));
    EXPECT_NE(m_shown[0].hResource, hBefore);
    EXPECT_NE(FindResource(m_shown[0].hResource, lpszIcon, RT_GROUP_ICON), nullptr);
}

TEST_F(DatabaseErrorBox, WithoutTheTextTheMessageStartsWithTheLineFeed) {
    TestDirectory dir;
    const ScopedEnvironment setting("RI32_DATABASE", (dir.Path() / "missing.sqlite").string());
    EXPECT_EQ(TranslateDbError(-5, "", "", ""), 1);
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].text, "\nnRc = -5");
}

} // namespace
