// The application picture view: its rectangle rules, names that must stay inside the picture
// directory, descriptions, moving and drawing on both displays; the picture of a mimic page through
// the controller chain; and the picture directory, read once.
//
// The module reads the picture directory once, when the first picture view is made while it has none,
// so these tests run in a program of their own: every test makes that first view through
// PictureDirectory(), which points the settings at a directory of this program's own.
#include "BitmapFiles.h"
#include "Canvas.h"
#include "MimicViews.h"
#include "PicturePatterns.h"
#include "PictureWindow.h"
#include "TestDirectory.h"
#include "ViewAccess.h"

#include <PictureView.h>

#include <platform/Display.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The setting holds at most 29 characters, so the directory gets a short name: under the temporary
// directory, or else relative to the working directory.
fs::path ShortDirectory(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / name;
    if (dir.string().size() + 1 > 29)
        dir = name;
    return dir;
}

// The picture directory of this program, set in the module by making the first picture view.
class PictureDirectoryOfTheProgram {
public:
    PictureDirectoryOfTheProgram() : m_dir(ShortDirectory("dpv-" + std::to_string(::getpid()))) {
        fs::create_directories(m_dir / "settings");
        std::ofstream(m_dir / "settings" / "VIZU.INI")
            << "[Install]\nQOApplPicDir=" << m_dir.string() << "/\n";
        const ScopedEnvironment windir("WINDIR", (m_dir / "settings").string());
        const CApplPicView first(0, 0, nullptr);
    }
    ~PictureDirectoryOfTheProgram() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    PictureDirectoryOfTheProgram(const PictureDirectoryOfTheProgram&) = delete;
    PictureDirectoryOfTheProgram& operator=(const PictureDirectoryOfTheProgram&) = delete;
    const fs::path& Path() const { return m_dir; }

private:
    fs::path m_dir;
};

const fs::path& PictureDirectory() {
    static const PictureDirectoryOfTheProgram dir;
    return dir.Path();
}

// An 8-bit picture of the pattern, written into the picture directory under that name.
std::string PutPicture(const std::string& name, int nWidth, int nHeight) {
    return bitmap_files::Write8((PictureDirectory() / name).string(), nWidth, nHeight, OddColours(),
                                PatternIndex);
}

DERODEECT PictureDescription(const char* szName, const char* szMimic, BYTE byViewNo, const char* szPicture) {
    DERODEECT obj;
    InitDerOde(obj);
    SetField(obj.szName, szName);
    SetField(obj.szMimic, szMimic);
    obj.byViewNo = byViewNo;
    obj.byKind = 3;
    SetField(obj.szPicture, szPicture);
    return obj;
}

class PictureView : public ::testing::Test {
protected:
    void SetUp() override {
        PictureDirectory();
        PutPicture("w200h100.bmp", 200, 100);
        PutPicture("one.bmp", 1, 1);
        PutPicture("w40h30.bmp", 40, 30);
    }
};

} // namespace

TEST_F(PictureView, ANewViewHasNoPictureAndTheUnitRectangleAtItsOrigin) {
    CApplPicView view(10, 20, nullptr);
    EXPECT_EQ(view.Kind(), 3);
    EXPECT_EQ(view.GetPictureFile(), "");
    EXPECT_EQ(view.m_rect, CRect(10, 20, 11, 21));
    EXPECT_EQ(view.AddToolTip(nullptr, nullptr, 7, nullptr), 0);
    EXPECT_EQ(view.DrawView(nullptr), 0) << "nothing follows";
}

TEST_F(PictureView, TheRectangleFollowsThePicture) {
    CApplPicView view(10, 20, nullptr);
    ASSERT_EQ(view.SetPictureFile("w200h100.bmp"), 1);
    EXPECT_EQ(view.GetPictureFile(), "w200h100.bmp");
    EXPECT_EQ(view.m_rect, CRect(10, 20, 210, 120));
    view.RecalcSize(nullptr);
    EXPECT_EQ(view.m_rect, CRect(10, 20, 209, 119));

    ASSERT_EQ(view.SetPictureFile("one.bmp"), 1);
    EXPECT_EQ(view.m_rect, CRect(10, 20, 11, 21));
    view.RecalcSize(nullptr);
    EXPECT_EQ(view.m_rect, CRect(10, 20, 11, 21));

    // A file that cannot be loaded leaves the picture held, sized to it.
    ASSERT_EQ(view.SetPictureFile("w40h30.bmp"), 1);
    EXPECT_EQ(view.SetPictureFile("missing.bmp"), 1);
    EXPECT_EQ(view.GetPictureFile(), "missing.bmp");
    EXPECT_EQ(view.m_rect, CRect(10, 20, 50, 50));

    // An empty name releases the picture.
    EXPECT_EQ(view.SetPictureFile(""), 1);
    EXPECT_EQ(ViewAccess::Picture(view).GetWidth(), 0);
    EXPECT_EQ(view.m_rect, CRect(10, 20, 11, 21));

    CApplPicView fresh(3, 4, nullptr);
    fresh.SetPictureFile("missing.bmp");
    EXPECT_EQ(fresh.m_rect, CRect(3, 4, 3, 4)) << "nothing held: the empty rectangle at the origin";
}

TEST_F(PictureView, NamesThatCouldLeaveThePictureDirectoryAreNeverOpened) {
    // Real pictures wait where each name would lead if it were joined to the directory as it is.
    const fs::path outside = PictureDirectory().parent_path() / ("dpv-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    bitmap_files::Write8((outside / "escape.bmp").string(), 60, 60, OddColours(), PatternIndex);
    fs::create_directories(PictureDirectory() / "sub");
    PutPicture("sub/nested.bmp", 60, 60);
    const std::string toOutside = "../" + outside.filename().string() + "/escape.bmp";
    const std::string absolute = (outside / "escape.bmp").string().substr(PictureDirectory().string().size());
    for (const std::string& name : {toOutside, std::string("sub/nested.bmp"), std::string("sub\\nested.bmp"),
                                    std::string(".."), std::string("c:nested.bmp"), absolute}) {
        CApplPicView view(0, 0, nullptr);
        ASSERT_EQ(view.SetPictureFile("w40h30.bmp"), 1);
        EXPECT_EQ(view.SetPictureFile(name.c_str()), 1) << name;
        EXPECT_EQ(view.GetPictureFile(), name.c_str());
        EXPECT_EQ(ViewAccess::Picture(view).GetWidth(), 40) << name << ": the picture held stays";
        EXPECT_EQ(view.m_rect, CRect(0, 0, 40, 30)) << name;
    }
    fs::remove_all(outside);
}

TEST_F(PictureView, ADescriptionNamesThePictureAndNeverMovesIt) {
    CApplPicView view(10, 20, nullptr);
    DERODEECT obj = PictureDescription("CaseCtl-2", "Page1", 2, "w40h30.bmp");
    obj.nPosX = 5;
    obj.nPosY = 7;
    ASSERT_EQ(view.SetViewData(obj), 1);
    EXPECT_EQ(view.GetPictureFile(), "w40h30.bmp");
    EXPECT_EQ(view.m_rect, CRect(10, 20, 50, 50))
        << "the offsets are kept but the picture stays on the origin";
    EXPECT_EQ(view.m_nOffsetX, 5);
    EXPECT_EQ(view.m_nOffsetY, 7);

    // A name that fills the whole field is read within it.
    DERODEECT full = PictureDescription("CaseCtl-2", "Page1", 2, "");
    std::memset(full.szPicture, 'p', sizeof full.szPicture);
    std::memset(full.abyPictureUnused, 'q', sizeof full.abyPictureUnused);
    ASSERT_EQ(view.SetViewData(full), 1);
    EXPECT_EQ(view.GetPictureFile(), CString('p', 31));

    DERODEECT symbol = obj;
    symbol.byKind = 0;
    EXPECT_EQ(view.SetViewData(symbol), 0);
    DERODEECT future = obj;
    future.wVersion = 3;
    EXPECT_EQ(view.SetViewData(future), 0);
}

TEST_F(PictureView, ReadingBackFillsTheWholeFieldAndNothingBeyond) {
    struct Case {
        std::string name;
        std::string stored;
    };
    const Case cases[] = {
        {"w40h30.bmp", "w40h30.bmp"},
        {"", ""},
        {std::string(40, 'n'), std::string(30, 'n')}, // cut to what the field holds
        {std::string(30, 'm'), std::string(30, 'm')},
    };
    for (const Case& c : cases) {
        CApplPicView view(0, 0, nullptr);
        DERODEECT obj = PictureDescription("CaseCtl-2", "Page1", 1, "");
        ASSERT_EQ(view.SetViewData(obj), 1);
        view.SetPictureFile(c.name.c_str());
        std::memset(&obj, 0xAB, sizeof obj);
        obj.byViewNo = 1;
        EXPECT_EQ(view.GetViewData(obj), 1) << c.name;
        EXPECT_EQ(obj.byKind, 3);
        EXPECT_EQ(std::string(obj.szPicture, strnlen(obj.szPicture, sizeof obj.szPicture)), c.stored);
        for (std::size_t i = c.stored.size(); i < sizeof obj.szPicture; ++i)
            EXPECT_EQ(obj.szPicture[i], 0) << c.name << " byte " << i;
        for (const BYTE by : obj.abyPictureUnused)
            EXPECT_EQ(by, 0xAB) << c.name;
        obj.byViewNo = 2;
        EXPECT_EQ(view.GetViewData(obj), 0) << "another number, and no view follows";
    }
}

TEST_F(PictureView, MovingKeepsTheOriginOnTheRectangle) {
    CApplPicView view(10, 20, nullptr);
    DERODEECT obj = PictureDescription("CaseCtl-2", "Page1", 2, "w40h30.bmp");
    obj.nPosX = 5;
    obj.nPosY = 7;
    ASSERT_EQ(view.SetViewData(obj), 1);
    view.MoveBy(CPoint(11, 21), nullptr, nullptr, 0);
    EXPECT_EQ(view.m_rect, CRect(20, 40, 60, 70));
    EXPECT_EQ(view.m_ptOrigin, CPoint(20, 40));
    EXPECT_EQ(view.m_nOffsetX, 0);
    EXPECT_EQ(view.m_nOffsetY, 0);
    view.MoveBy(CPoint(-4, 1), nullptr, nullptr, 1);
    EXPECT_EQ(view.m_rect.TopLeft(), view.m_ptOrigin);
    EXPECT_EQ(view.m_ptOrigin, CPoint(15, 40));
}

TEST_F(PictureView, OnATrueColourDisplayTheWholePictureSitsOnTheRectangle) {
    ASSERT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR);
    CApplPicView view(10, 20, nullptr);
    ASSERT_EQ(view.SetPictureFile("w40h30.bmp"), 1);
    ASSERT_NE(ViewAccess::Picture(view).GetBitmap(), nullptr);
    Canvas canvas(80, 80, PictureWindow::crPaper);
    VIEWSELECT sel;
    std::memset(&sel, 0xFF, sizeof sel);
    view.Highlight(canvas.dc(), RGB(0, 0, 255), sel);
    int nWrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool bInside = x >= 10 && x < 50 && y >= 20 && y < 50;
            nWrong += canvas.at(x, y) != (bInside ? PatternColour(x - 10, y - 20) : PictureWindow::crPaper);
        }
    EXPECT_EQ(nWrong, 0) << "drawn once, untinted";
}

TEST_F(PictureView, OnAPaletteDisplayThePictureIsAnchoredAtTheContextsOrigin) {
    ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256));
    {
        CApplPicView view(10, 20, nullptr);
        ASSERT_EQ(view.SetPictureFile("w40h30.bmp"), 1);
        CDIB* pDib = ViewAccess::Picture(view).GetDib();
        ASSERT_NE(pDib, nullptr) << "the palette path";
        PictureWindow window;
        const BYTE byPaper = window.IndexAt(0, 0);
        view.Highlight(window.dc(), RGB(0, 0, 255), VIEWSELECT{});
        int nWrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                // The rectangle (10, 20, 50, 50) chooses the picture's part (10, 20, 40, 30).
                const bool bInside = x >= 10 && x < 40 && y >= 20 && y < 30;
                nWrong += window.IndexAt(x, y) != (bInside ? pDib->GetPixelIndex(x, y) : byPaper);
                if (bInside)
                    nWrong += window.At(x, y) != PatternColour(x, y);
            }
        EXPECT_EQ(nWrong, 0);

        // A 24-bit picture is refused by the palette path and shown as a bitmap.
        bitmap_files::Write24((PictureDirectory() / "static24.bmp").string(), 30, 20, StaticPattern);
        ASSERT_EQ(view.SetPictureFile("static24.bmp"), 1);
        EXPECT_EQ(ViewAccess::Picture(view).GetDib(), nullptr);
        EXPECT_NE(ViewAccess::Picture(view).GetBitmap(), nullptr);
        EXPECT_EQ(view.m_rect, CRect(10, 20, 40, 40));
    }
    PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR);
}

// ---- The picture of a mimic page through the controller chain ---------------------------------------

namespace {

class PicturePages : public MimicViewsTest {
protected:
    void SetUp() override {
        MimicViewsTest::SetUp();
        PictureDirectory();
        PutPicture("w40h30.bmp", 40, 30);
        PutPicture("w20h10.bmp", 20, 10);
    }
    // A page "Page1" of the controller at 001:001 whose first view is a picture view.
    CParmViewCoordinator* AddPicturePage(const char* szPicture, WORD nPosX = 10) {
        APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", nPosX, 10);
        DERODEECT obj = PictureDescription("CaseCtl-2", "Page1", 0, szPicture);
        EXPECT_EQ(Head().AddNewView(obj, key, 1, 0), 1);
        return LastParmView();
    }
    CParmViewCoordinator* LastParmView() {
        const std::vector<CParmViewCoordinator*> all = AllParmViews(Head());
        return all.empty() ? nullptr : all.back();
    }
};

} // namespace

TEST_F(PicturePages, AKindThreeDescriptionMakesAPictureViewWithoutValueCell) {
    CParmViewCoordinator* pParmView = AddPicturePage("w40h30.bmp");
    ASSERT_NE(pParmView, nullptr);
    const CObjView* pView = pParmView->m_pFirstView;
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->Kind(), 3);
    EXPECT_EQ(pView->Cell(), nullptr);
    EXPECT_EQ(pParmView->m_bHasPicture, 1);
    EXPECT_EQ(ViewsReader::ParIds(Head()).GetSize(), 0) << "a picture registers no parameter";
    EXPECT_EQ(pView->m_rect, CRect(10, 10, 50, 40));

    DERODEECT back = PictureDescription("CaseCtl-2", "Page1", 1, "");
    EXPECT_EQ(Head().GetViewParameters(back, "001:001"), 1);
    EXPECT_EQ(back.byKind, 3);
    EXPECT_STREQ(back.szPicture, "w40h30.bmp");

    // Without a name the page has no picture.
    APPLKEY key = Key("001:001", "CaseCtl-2", "Page2");
    DERODEECT unnamed = PictureDescription("CaseCtl-2", "Page2", 0, "");
    EXPECT_EQ(Head().AddNewView(unnamed, key, 1, 0), 1);
    EXPECT_EQ(LastParmView()->m_bHasPicture, 0);
}

TEST_F(PicturePages, SetAndGetTheFileOfAPage) {
    CParmViewCoordinator* pParmView = AddPicturePage("w40h30.bmp");
    ASSERT_NE(pParmView, nullptr);
    const APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 999, 999); // the position is not compared
    EXPECT_EQ(Head().GetApplPicFile(key), "w40h30.bmp");

    EXPECT_EQ(Head().SetApplPicFile(key, "w20h10.bmp"), 1);
    EXPECT_EQ(Head().GetApplPicFile(key), "w20h10.bmp");
    EXPECT_EQ(pParmView->m_pFirstView->m_rect, CRect(10, 10, 30, 20));
    EXPECT_EQ(pParmView->m_bHasPicture, 1);

    // A name that cannot be loaded still counts as set: the picture held stays.
    EXPECT_EQ(Head().SetApplPicFile(key, "missing.bmp"), 1);
    EXPECT_EQ(pParmView->m_bHasPicture, 1);
    EXPECT_EQ(pParmView->m_pFirstView->m_rect, CRect(10, 10, 30, 20));
    EXPECT_EQ(Head().SetApplPicFile(key, "../w20h10.bmp"), 1);
    EXPECT_EQ(pParmView->m_pFirstView->m_rect, CRect(10, 10, 30, 20));

    // A name longer than a description holds is kept whole and cut when read back.
    const CString csLong = CString('L', 40);
    EXPECT_EQ(Head().SetApplPicFile(key, csLong), 1);
    EXPECT_EQ(Head().GetApplPicFile(key), csLong);
    DERODEECT back = PictureDescription("CaseCtl-2", "Page1", 1, "");
    std::memset(back.abyPictureUnused, 0x5A, sizeof back.abyPictureUnused);
    EXPECT_EQ(Head().GetViewParameters(back, "001:001"), 1);
    EXPECT_EQ(std::string(back.szPicture, strnlen(back.szPicture, sizeof back.szPicture)),
              std::string(30, 'L'));
    EXPECT_EQ(back.abyPictureUnused[0], 0x5A);

    EXPECT_EQ(Head().SetApplPicFile(key, ""), 1);
    EXPECT_EQ(Head().GetApplPicFile(key), "");
    EXPECT_EQ(pParmView->m_bHasPicture, 0);
    EXPECT_EQ(pParmView->m_pFirstView->m_rect, CRect(10, 10, 11, 11));

    EXPECT_EQ(Head().SetApplPicFile(Key("001:001", "CaseCtl-2", "Other"), "w20h10.bmp"), 0);
    EXPECT_EQ(Head().GetApplPicFile(Key("001:001", "CaseCtl-2", "Other")), "");
    EXPECT_EQ(Head().SetApplPicFile(Key("001:001", "Other", "Page1"), "w20h10.bmp"), 0);
}

TEST_F(PicturePages, EveryParameterViewOfThePageIsAskedButOnlyItsFirstView) {
    // Two parameter views of one page at different positions, on two controllers of one type.
    ASSERT_NE(AddPicturePage("w40h30.bmp", 10), nullptr);
    ASSERT_NE(AddPicturePage("w40h30.bmp", 100), nullptr);
    ASSERT_EQ(Head().CreateDerOde(Key("002:002", "CaseCtl-2")), 2);
    APPLKEY second = Key("002:002", "CaseCtl-2", "Page1", 50, 50);
    DERODEECT obj = PictureDescription("CaseCtl-2", "Page1", 0, "w40h30.bmp");
    ASSERT_EQ(Head().AddNewView(obj, second, 1, 0), 1);

    EXPECT_EQ(Head().SetApplPicFile(Key("", "CaseCtl-2", "Page1"), "w20h10.bmp"), 1);
    const std::vector<CParmViewCoordinator*> all = AllParmViews(Head());
    ASSERT_EQ(all.size(), 3U);
    for (CParmViewCoordinator* p : all)
        EXPECT_EQ(p->m_pFirstView->GetPictureFile(), "w20h10.bmp");
}

TEST_F(PicturePages, APageThatStartsWithAnotherKindTakesNoPicture) {
    APPLKEY key = Key("001:001", "CaseCtl-2", "Page1");
    DERODEECT symbol = SymbolDescription("CaseCtl-2", "Page1", 0);
    ASSERT_EQ(Head().AddNewView(symbol, key, 1, 0), 1);
    DERODEECT picture = PictureDescription("CaseCtl-2", "Page1", 0, "w40h30.bmp");
    ASSERT_EQ(Head().AddNewView(picture, key, 1, 0), 2) << "a picture view further down the chain";
    CParmViewCoordinator* pParmView = FirstParmView();
    ASSERT_EQ(pParmView->m_bHasPicture, 1);

    EXPECT_EQ(Head().SetApplPicFile(key, "w20h10.bmp"), 0);
    EXPECT_EQ(pParmView->m_bHasPicture, 0);
    EXPECT_EQ(Head().GetApplPicFile(key), "") << "the first view has no file";
    EXPECT_EQ(pParmView->m_pFirstView->Next()->GetPictureFile(), "w40h30.bmp") << "never asked";
}

// ---- The picture directory ---------------------------------------------------------------------------

namespace {

// In a process of its own: an empty setting leaves the directory empty and the next picture view reads
// again; once read, the directory stays whatever the settings say later.
void ReadTheDirectoryOnce() {
    const fs::path root = ShortDirectory("dpr-" + std::to_string(::getpid()));
    const fs::path settings = root / "s";
    fs::create_directories(settings);
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    bitmap_files::Write8((root / "a" / "p.bmp").string(), 12, 8, OddColours(), PatternIndex);
    bitmap_files::Write8((root / "b" / "q.bmp").string(), 12, 8, OddColours(), PatternIndex);
    const ScopedEnvironment windir("WINDIR", settings.string());
    const auto point = [&](const std::string& value) {
        std::ofstream(settings / "VIZU.INI") << "[Install]\nQOApplPicDir=" << value << "\n";
    };
    const auto widthOf = [](const char* szName) {
        CApplPicView view(0, 0, nullptr);
        view.SetPictureFile(szName);
        return ViewAccess::Picture(view).GetWidth();
    };
    point("");
    widthOf("p.bmp");
    point((root / "a").string() + "/");
    EXPECT_EQ(widthOf("p.bmp"), 12) << "read again while empty";
    point((root / "b").string() + "/");
    EXPECT_EQ(widthOf("q.bmp"), 0) << "read once";
    EXPECT_EQ(widthOf("p.bmp"), 12);
    fs::remove_all(root);
}

} // namespace

TEST(PictureDirectoryDeathTest, IsReadOnceFromTheSettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ReadTheDirectoryOnce();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
