#include "Canvas.h"

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>
#include <platform/Module.h>
#include <platform/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The library's resource manifest, compiled into this test under a name of its own.
extern const PLATFORM_RESOURCE g_TestSymbolResources[];
extern const int g_TestSymbolResourceCount;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<BYTE>;

struct BuiltIn {
    const char* name;
    WORD wId;
};
const BuiltIn kBuiltIns[] = {
    {"shortcut", 144}, {"exclamat", 138}, {"kiverr", 131},  {"initwait", 140}, {"alarm", 132},
    {"comp", 134},     {"defrost", 136},  {"door", 137},    {"fan", 139},      {"off", 141},
    {"on", 142},       {"redhand", 143},  {"snowflk", 145}, {"standby", 146},  {"transp", 147},
    {"casectrl", 133}, {"trevask", 135},
};

// Reads the list's insides for the invariants.
class SymbolList : public CSymbolImgList {
public:
    std::vector<std::pair<std::string, int>> Entries() const {
        std::vector<std::pair<std::string, int>> entries;
        for (const ImageData* p = m_pFirst; p; p = p->pNext)
            entries.emplace_back(static_cast<const char*>(p->csName), p->nIndex);
        return entries;
    }
    int LargeCount() const { return m_ilLarge.GetImageCount(); }
    int SmallCount() const { return m_ilSmall.GetImageCount(); }
    HIMAGELIST Large() const { return m_ilLarge.m_hImageList; }
    HIMAGELIST Small() const { return m_ilSmall.m_hImageList; }

    // Every entry has one image at the same position in both lists.
    void ExpectPaired() const {
        EXPECT_EQ(LargeCount(), SmallCount());
        for (const auto& [name, nIndex] : Entries()) {
            EXPECT_GE(nIndex, 0) << name;
            EXPECT_LT(nIndex, LargeCount()) << name;
        }
    }
};

// An icon of one colour with a transparent left column; 24 bits with an AND mask.
Bytes MakeIco(int nSize, COLORREF cr) {
    const int nRow = (nSize * 3 + 3) & ~3;
    const int nMaskRow = ((nSize + 31) / 32) * 4;
    const auto nImage = static_cast<DWORD>(40 + nRow * nSize + nMaskRow * nSize);
    Bytes b = {0, 0, 1, 0, 1, 0};
    const BYTE abyEntry[16] = {static_cast<BYTE>(nSize),  static_cast<BYTE>(nSize),       0, 0, 1,  0, 24, 0,
                               static_cast<BYTE>(nImage), static_cast<BYTE>(nImage >> 8), 0, 0, 22, 0, 0,  0};
    b.insert(b.end(), abyEntry, abyEntry + 16);
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = nSize;
    ih.biHeight = 2 * nSize;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    const auto* pHeader = reinterpret_cast<const BYTE*>(&ih);
    b.insert(b.end(), pHeader, pHeader + 40);
    for (int y = 0; y < nSize; ++y) {
        Bytes row(static_cast<std::size_t>(nRow), 0);
        for (int x = 1; x < nSize; ++x) {
            row[static_cast<std::size_t>(x * 3)] = GetBValue(cr);
            row[static_cast<std::size_t>(x * 3 + 1)] = GetGValue(cr);
            row[static_cast<std::size_t>(x * 3 + 2)] = GetRValue(cr);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = 0; y < nSize; ++y) {
        Bytes row(static_cast<std::size_t>(nMaskRow), 0);
        row[0] = 0x80;
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

using Picture = std::vector<COLORREF>;

Picture Pixels(Canvas& canvas, int x0, int y0, int nSize) {
    Picture pixels;
    for (int y = y0; y < y0 + nSize; ++y)
        for (int x = x0; x < x0 + nSize; ++x)
            pixels.push_back(canvas.at(x, y));
    return pixels;
}

// What the list draws for a name at (0, 0) on a fresh canvas.
Picture Drawn(CSymbolImgList& list, const char* name, int bSmall, UINT nStyle = ILD_TRANSPARENT) {
    const int nSize = bSmall ? 16 : 32;
    Canvas canvas(nSize, nSize, kBackground);
    EXPECT_EQ(list.Draw(canvas.dc(), name, CPoint(0, 0), nStyle, bSmall), 1) << name;
    return Pixels(canvas, 0, 0, nSize);
}

// The icon as an image list of that size shows it.
Picture Reference(HICON hIcon, int nSize) {
    CImageList list;
    EXPECT_TRUE(list.Create(nSize, nSize, ILC_MASK, 1, 1));
    EXPECT_EQ(list.Add(hIcon), 0);
    Canvas canvas(nSize, nSize, kBackground);
    list.Draw(canvas.dc(), 0, CPoint(0, 0), ILD_TRANSPARENT);
    return Pixels(canvas, 0, 0, nSize);
}

Picture OneColour(int nSize, COLORREF cr) {
    Picture pixels;
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
            pixels.push_back(x == 0 ? kBackground : cr);
    return pixels;
}

class SymbolImgListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            PlatformAttachResources(ResourceModule(), g_TestSymbolResources, g_TestSymbolResourceCount));
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(ResourceModule());
        m_base = fs::path(DERODE_BINARY_DIR) / "symbol-list-test" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_base);
        fs::create_directories(Dir());
    }
    void TearDown() override {
        AfxSetResourceHandle(m_hPrevious);
        fs::remove_all(m_base);
    }

    static HINSTANCE ResourceModule() {
        static int s_nModule;
        return reinterpret_cast<HINSTANCE>(&s_nModule);
    }
    fs::path Dir() const { return m_base / "symbols"; }
    CString DirText() const { return (Dir().string() + "/").c_str(); }

    HICON BuiltInIcon(WORD wId) {
        return static_cast<HICON>(
            LoadImage(ResourceModule(), MAKEINTRESOURCE(wId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    }
    Picture Logo(int nSize) { return Reference(LoadIcon(nullptr, IDI_WINLOGO), nSize); }

    fs::path m_base;
    HINSTANCE m_hPrevious = nullptr;
};

TEST_F(SymbolImgListTest, SetSymbolPathLoadsTheBuiltInsInTableOrder) {
    SymbolList list;
    EXPECT_EQ(list.Create(""), 1);
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);
    EXPECT_EQ(list.SetSymbolPath(DirText()), 1);
    EXPECT_EQ(list.GetSymbolPath(), DirText());

    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), std::size(kBuiltIns));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, kBuiltIns[i].name);
        EXPECT_EQ(entries[i].second, static_cast<int>(i));
        HICON hIcon = BuiltInIcon(kBuiltIns[i].wId);
        ASSERT_NE(hIcon, nullptr) << kBuiltIns[i].name;
        EXPECT_EQ(Drawn(list, kBuiltIns[i].name, 0), Reference(hIcon, 32)) << kBuiltIns[i].name;
        EXPECT_EQ(Drawn(list, kBuiltIns[i].name, 1), Reference(hIcon, 16)) << kBuiltIns[i].name;
        EXPECT_NE(Drawn(list, kBuiltIns[i].name, 0), Logo(32)) << kBuiltIns[i].name;
        DestroyIcon(hIcon);
    }
    list.ExpectPaired();
    // Built-ins stand in without an error record.
    CString csErrors = "untouched";
    EXPECT_EQ(list.GetLastError(csErrors), 0);
    EXPECT_EQ(csErrors, "");
}

TEST_F(SymbolImgListTest, NamesMatchWhateverTheCase) {
    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    for (const char* name : {"ShortCut", "SHORTCUT", "shortcut", "InitWait", "Exclamat"})
        EXPECT_EQ(list.ReadImage(name), 1);
    EXPECT_EQ(list.Entries().size(), std::size(kBuiltIns));
    EXPECT_EQ(Drawn(list, "ShortCut", 0), Drawn(list, "shortcut", 0));
    EXPECT_EQ(Drawn(list, "SHORTCUT", 1), Drawn(list, "shortcut", 1));
    // Only ASCII letters fold: "KIVERR" is "kiverr", "Ä" stays as it is.
    WriteFile(Dir() / "\xC4.ico", MakeIco(32, kRed));
    EXPECT_EQ(list.ReadImage("\xC4"), 1);
    EXPECT_EQ(list.Entries().back().first, "\xC4");
    EXPECT_EQ(Drawn(list, "\xC4", 0), OneColour(32, kRed));
}

TEST_F(SymbolImgListTest, UnknownNamesGetTheLogoAndOneErrorRecordEach) {
    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    EXPECT_EQ(list.ReadImage("Pump"), 1);
    EXPECT_EQ(list.ReadImage("pump"), 1);
    EXPECT_EQ(Drawn(list, "pump", 0), Logo(32));
    EXPECT_EQ(Drawn(list, "pump", 1), Logo(16));

    CString csErrors;
    EXPECT_EQ(list.GetLastError(csErrors), 1);
    EXPECT_EQ(csErrors, DirText() + "pump.ico\n");
    EXPECT_EQ(list.GetLastError(csErrors), 0);
    EXPECT_EQ(csErrors, "");
    // Asked for again: already in the list, nothing reported.
    EXPECT_EQ(list.ReadImage("PUMP"), 1);
    EXPECT_EQ(list.GetLastError(csErrors), 0);

    list.ReadImage("valve");
    list.ReadImage("Motor");
    EXPECT_EQ(list.GetLastError(csErrors), 2);
    EXPECT_EQ(csErrors, DirText() + "valve.ico\n" + DirText() + "motor.ico\n");
    list.ExpectPaired();

    // An icon file that does not decode counts as missing.
    WriteFile(Dir() / "broken.ico", Bytes{0, 0, 1, 0, 1, 0, 32, 32});
    list.ReadImage("broken");
    EXPECT_EQ(list.GetLastError(csErrors), 1);
    EXPECT_EQ(Drawn(list, "broken", 0), Logo(32));
}

TEST_F(SymbolImgListTest, ASymbolFileTakesThePlaceOfTheBuiltIn) {
    WriteFile(Dir() / "fan.ico", MakeIco(32, kRed));
    WriteFile(Dir() / "pump.ico", MakeIco(16, kBlue));
    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    EXPECT_EQ(Drawn(list, "fan", 0), OneColour(32, kRed));
    // A 16 x 16 file in the large list is scaled up by two: two transparent columns.
    list.ReadImage("pump");
    EXPECT_EQ(Drawn(list, "pump", 1), OneColour(16, kBlue));
    const Picture large = Drawn(list, "pump", 0);
    EXPECT_EQ(large[1], kBackground);
    EXPECT_EQ(large[2], kBlue);

    // A second directory: names loaded stay as they are, new names are looked for there.
    const fs::path second = m_base / "second";
    WriteFile(second / "fan.ico", MakeIco(32, kGreen));
    WriteFile(second / "door.ico", MakeIco(32, kGreen));
    WriteFile(second / "valve.ico", MakeIco(32, kGreen));
    const CString csSecond = (second.string() + "/").c_str();
    EXPECT_EQ(list.SetSymbolPath(csSecond), 1);
    EXPECT_EQ(list.GetSymbolPath(), csSecond);
    EXPECT_EQ(list.Entries().size(), std::size(kBuiltIns) + 1);
    EXPECT_EQ(Drawn(list, "fan", 0), OneColour(32, kRed));
    EXPECT_NE(Drawn(list, "door", 0), OneColour(32, kGreen));
    list.ReadImage("valve");
    EXPECT_EQ(Drawn(list, "valve", 0), OneColour(32, kGreen));
    list.ExpectPaired();
    CString csErrors;
    EXPECT_EQ(list.GetLastError(csErrors), 0);
}

// A name is a file name inside the symbol directory or nothing: names that could leave it, or hold a
// byte no plain file name holds, are never looked for, even where such a file exists.
TEST_F(SymbolImgListTest, NamesThatCouldLeaveTheDirectoryAreNeverOpened) {
    const std::vector<std::string> names = {"../outside", "a/b",    "a\\b",    "..",     "a..b", "/abs",
                                            "tab\tname",  "bell\a", "del\x7F", "c:x",    "q?",   "st*r",
                                            "p|pe",       "l<t",    "g>t",     "quo\"te"};
    WriteFile(m_base / "outside.ico", MakeIco(32, kRed));
    WriteFile(Dir() / "a" / "b.ico", MakeIco(32, kRed));
    for (const std::string& name : names) {
        // Where the file system allows the name, a real icon lies there.
        std::ofstream probe(Dir().string() + "/" + name + ".ico", std::ios::binary);
        if (probe) {
            const Bytes ico = MakeIco(32, kRed);
            probe.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
        }
    }

    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    CString csExpected;
    for (const std::string& name : names) {
        EXPECT_EQ(list.ReadImage(name.c_str()), 1) << name;
        EXPECT_EQ(Drawn(list, name.c_str(), 0), Logo(32)) << name;
        CString csLower = name.c_str();
        csLower.MakeLower();
        csExpected += DirText() + csLower + ".ico\n";
    }
    CString csErrors;
    EXPECT_EQ(list.GetLastError(csErrors), static_cast<int>(names.size()));
    EXPECT_EQ(csErrors, csExpected);
    list.ExpectPaired();

    // A plain name next to them still loads from the directory.
    WriteFile(Dir() / "plain.ico", MakeIco(32, kRed));
    list.ReadImage("plain");
    EXPECT_EQ(Drawn(list, "plain", 0), OneColour(32, kRed));
}

TEST_F(SymbolImgListTest, GetImageLoadsAndHandsOutIconsOfEachSize) {
    WriteFile(Dir() / "pump.ico", MakeIco(32, kRed));
    SymbolList list;
    list.Create("");
    EXPECT_EQ(list.GetImage("pump", 1), nullptr); // no directory yet
    EXPECT_TRUE(list.Entries().empty());

    list.SetSymbolPath(DirText());
    HICON hSmall = list.GetImage("Pump", 1);
    ASSERT_NE(hSmall, nullptr);
    HICON hLarge = list.GetImage("PUMP", 0);
    ASSERT_NE(hLarge, nullptr);
    EXPECT_EQ(list.Entries().size(), std::size(kBuiltIns) + 1);
    for (const auto& [hIcon, nSize] : {std::pair{hSmall, 16}, std::pair{hLarge, 32}}) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(hIcon, &info));
        BITMAP bm{};
        GetObject(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, nSize);
        EXPECT_EQ(bm.bmHeight, nSize);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_EQ(Reference(hIcon, nSize), OneColour(nSize, kRed));
        EXPECT_TRUE(DestroyIcon(hIcon));
    }
    EXPECT_EQ(list.GetImage("", 0), nullptr);
    list.ExpectPaired();
}

TEST_F(SymbolImgListTest, DrawPutsTheSymbolAtThePointAndNeverLoads) {
    WriteFile(Dir() / "pump.ico", MakeIco(32, kRed));
    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    Canvas canvas(50, 40, kBackground);
    EXPECT_EQ(list.Draw(canvas.dc(), "pump", CPoint(5, 6), ILD_TRANSPARENT, 0), 0);
    EXPECT_EQ(list.Draw(nullptr, "fan", CPoint(5, 6), ILD_TRANSPARENT, 0), 0);
    EXPECT_EQ(list.Draw(canvas.dc(), "", CPoint(5, 6), ILD_TRANSPARENT, 0), 0);
    EXPECT_EQ(list.Entries().size(), std::size(kBuiltIns));
    EXPECT_EQ(Pixels(canvas, 0, 0, 40), Picture(40 * 40, kBackground));

    list.ReadImage("pump");
    EXPECT_EQ(list.Draw(canvas.dc(), "Pump", CPoint(5, 6), ILD_TRANSPARENT, 0), 1);
    EXPECT_EQ(Pixels(canvas, 5, 6, 32), OneColour(32, kRed));
    EXPECT_EQ(canvas.at(4, 6), kBackground);
    EXPECT_EQ(canvas.at(37, 6), kBackground);
    EXPECT_EQ(canvas.at(6, 38), kBackground);
    EXPECT_EQ(list.Draw(canvas.dc(), "pump", CPoint(40, 20), ILD_TRANSPARENT, 1), 1);
    EXPECT_EQ(canvas.at(40, 20), kBackground);
    EXPECT_EQ(canvas.at(41, 20), kRed);
    EXPECT_EQ(canvas.at(41, 35), kRed);
    EXPECT_EQ(canvas.at(41, 36), kBackground);

    // With a background colour and the normal style, the masked column takes the colour.
    EXPECT_EQ(list.SetBkColor(kBlue), CLR_NONE);
    EXPECT_EQ(list.GetBkColor(), kBlue);
    EXPECT_EQ(Drawn(list, "pump", 0, ILD_NORMAL)[0], kBlue);
    EXPECT_EQ(Drawn(list, "pump", 1, ILD_NORMAL)[0], kBlue);
    EXPECT_EQ(Drawn(list, "pump", 0, ILD_TRANSPARENT)[0], kBackground);
    EXPECT_EQ(list.SetBkColor(CLR_NONE), kBlue);
    EXPECT_EQ(Drawn(list, "pump", 0, ILD_NORMAL)[0], kBackground);
}

TEST_F(SymbolImgListTest, CreateForms) {
    SymbolList list;
    EXPECT_EQ(list.Create(""), 1);
    HIMAGELIST hFirst = list.Large();
    ASSERT_NE(hFirst, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list.Large(), &cx, &cy);
    EXPECT_EQ(cx, 32);
    ImageList_GetIconSize(list.Small(), &cx, &cy);
    EXPECT_EQ(cx, 16);
    // While nothing is loaded and no directory set, the lists are made afresh.
    EXPECT_EQ(list.Create(""), 1);
    EXPECT_FALSE(ImageList_GetIconSize(hFirst, &cx, &cy)) << "the first lists are released";

    list.SetSymbolPath(DirText());
    HIMAGELIST hLarge = list.Large();
    EXPECT_EQ(list.Create("elsewhere/"), 1);
    EXPECT_EQ(list.GetSymbolPath(), DirText());
    EXPECT_EQ(list.Large(), hLarge);
    EXPECT_EQ(list.LargeCount(), static_cast<int>(std::size(kBuiltIns)));

    SymbolList sized;
    EXPECT_EQ(sized.Create(DirText(), 24, 20, ILC_MASK | ILC_COLOR24, 4, 4), 1);
    EXPECT_EQ(sized.GetSymbolPath(), DirText());
    for (HIMAGELIST h : {sized.Large(), sized.Small()}) {
        ImageList_GetIconSize(h, &cx, &cy);
        EXPECT_EQ(cx, 24);
        EXPECT_EQ(cy, 20);
    }
    sized.ReadImage("fan");
    sized.ExpectPaired();
    EXPECT_EQ(sized.Create(DirText(), 0, 0, ILC_MASK, 2, 2), 0);
}

// Without image lists the entries keep position -1: no icon to hand out, Draw counts as drawn.
TEST_F(SymbolImgListTest, WithoutImageLists) {
    SymbolList list;
    list.SetSymbolPath(DirText());
    ASSERT_EQ(list.Entries().size(), std::size(kBuiltIns));
    EXPECT_EQ(list.Entries()[0].second, -1);
    EXPECT_EQ(list.GetImage("fan", 0), nullptr);
    Canvas canvas(32, 32, kBackground);
    EXPECT_EQ(list.Draw(canvas.dc(), "fan", CPoint(0, 0), ILD_TRANSPARENT, 0), 1);
    EXPECT_EQ(Pixels(canvas, 0, 0, 32), Picture(32 * 32, kBackground));
}

TEST_F(SymbolImgListTest, ReadImageWithTheCallersIcon) {
    const Bytes red = MakeIco(32, kRed);
    WriteFile(m_base / "red.ico", red);
    HICON hRed = static_cast<HICON>(
        LoadImage(nullptr, (m_base / "red.ico").c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(hRed, nullptr);

    SymbolList list;
    list.Create("");
    EXPECT_EQ(list.ReadImage("Pump", hRed), 0); // no directory
    list.SetSymbolPath(DirText());
    EXPECT_EQ(list.ReadImage("Pump", nullptr), 0);
    EXPECT_EQ(list.ReadImage("", hRed), 0);
    EXPECT_EQ(list.Entries().size(), std::size(kBuiltIns));

    EXPECT_EQ(list.ReadImage("Pump", hRed), 1);
    EXPECT_EQ(list.Entries().back(), std::make_pair(std::string("pump"), 17));
    EXPECT_EQ(Drawn(list, "pump", 0), OneColour(32, kRed));
    EXPECT_EQ(Drawn(list, "pump", 1), OneColour(16, kRed));

    // A name already loaded takes the new icon; every other entry stays where it was.
    const auto before = list.Entries();
    EXPECT_EQ(list.ReadImage("FAN", hRed), 1);
    const auto after = list.Entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i].first != "fan") {
            EXPECT_EQ(after[i], before[i]);
        }
    EXPECT_EQ(Drawn(list, "fan", 0), OneColour(32, kRed));
    EXPECT_EQ(Drawn(list, "fan", 1), OneColour(16, kRed));
    list.ExpectPaired();
    EXPECT_EQ(list.LargeCount(), 19);

    // The caller keeps its icon.
    EXPECT_EQ(Reference(hRed, 32), OneColour(32, kRed));
    EXPECT_TRUE(DestroyIcon(hRed));
}

TEST_F(SymbolImgListTest, ReadImageFromAViewDescription) {
    WriteFile(Dir() / "valve.ico", MakeIco(32, kGreen));
    SymbolList list;
    list.Create("");
    list.SetSymbolPath(DirText());
    DERODEECT obj;
    InitDerOde(obj);
    obj.byKind = 1; // the names are read whatever the kind
    std::strcpy(obj.aSymbols[0].szSymbol, "PuMp");
    std::strcpy(obj.aSymbols[2].szSymbol, "VALVE");
    std::strcpy(obj.aSymbols[3].szSymbol, "Fan");
    // A host may fill all nine bytes; the value after the name is not part of it.
    std::memcpy(obj.aSymbols[5].szSymbol, "ninechars", 9);
    std::memcpy(&obj.aSymbols[5].fFrom, "XY\0", 4);
    EXPECT_EQ(list.ReadImage(obj), 1);

    const auto entries = list.Entries();
    ASSERT_EQ(entries.size(), std::size(kBuiltIns) + 3);
    EXPECT_EQ(entries[17].first, "pump");
    EXPECT_EQ(entries[18].first, "valve");
    EXPECT_EQ(entries[19].first, "ninechars");
    EXPECT_EQ(Drawn(list, "valve", 0), OneColour(32, kGreen));
    CString csErrors;
    EXPECT_EQ(list.GetLastError(csErrors), 2);
    EXPECT_EQ(csErrors, DirText() + "pump.ico\n" + DirText() + "ninechars.ico\n");
    list.ExpectPaired();
}

// The module's one list, which the controller objects forward to.
TEST_F(SymbolImgListTest, TheModulesList) {
    WriteFile(Dir() / "pump.ico", MakeIco(32, kRed));
    EXPECT_EQ(g_silSymbols.Create(""), 1);
    EXPECT_EQ(g_silSymbols.SetSymbolPath(DirText()), 1);
    EXPECT_EQ(g_silSymbols.GetSymbolPath(), DirText());
    HICON hIcon = g_silSymbols.GetImage("pump", 1);
    ASSERT_NE(hIcon, nullptr);
    EXPECT_EQ(Reference(hIcon, 16), OneColour(16, kRed));
    EXPECT_EQ(g_silSymbols.ReadImage("extra", hIcon), 1);
    EXPECT_EQ(Drawn(g_silSymbols, "extra", 1), OneColour(16, kRed));
    DestroyIcon(hIcon);
}

} // namespace
