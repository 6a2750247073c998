// CPicture and CDibPalette on both displays: the palette path with its identity palette, the bitmap
// path, failed loads that keep the picture, the file dialog, and pixels read back from windows and
// bitmaps.
#include "BitmapFiles.h"
#include "Canvas.h"
#include "PicturePatterns.h"
#include "PictureWindow.h"
#include "TestDirectory.h"

#include <Picture.h>

#include <platform/Display.h>
#include <platform/FileDialog.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF crWhite = PictureWindow::crPaper;

std::string SuiteFile(const std::string& relative) {
    return (std::filesystem::path(DERODE_TESTDATA) / "bmpsuite" / relative).string();
}

// Answers the file dialogs of one test and remembers what they were shown.
class DialogAnswer {
public:
    DialogAnswer(int nResult, std::string path) {
        m_previous = PlatformSetFileDialogHandler([this, nResult, path](const PlatformFileDialogRequest& r) {
            m_shown = r;
            return PlatformFileDialogAnswer{nResult, CString(path.c_str())};
        });
    }
    ~DialogAnswer() { PlatformSetFileDialogHandler(std::move(m_previous)); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    const std::optional<PlatformFileDialogRequest>& Shown() const { return m_shown; }

private:
    PlatformFileDialogHandler m_previous;
    std::optional<PlatformFileDialogRequest> m_shown;
};

class PictureFiles : public ::testing::Test {
protected:
    TestDirectory m_dir;
    const std::string m_pattern8 =
        bitmap_files::Write8((m_dir.Path() / "pattern8.bmp").string(), 100, 100, OddColours(), PatternIndex);
    const std::string m_small8 =
        bitmap_files::Write8((m_dir.Path() / "small8.bmp").string(), 7, 5, OddColours(), PatternIndex);
    const std::string m_static24 =
        bitmap_files::Write24((m_dir.Path() / "static24.bmp").string(), 30, 20, StaticPattern);
    const std::string m_missing = (m_dir.Path() / "missing.bmp").string();
};

class TrueColourDisplay : public PictureFiles {
protected:
    void SetUp() override { ASSERT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR); }
};

class PaletteDisplay : public PictureFiles {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256)); }
    void TearDown() override { PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR); }

    static std::vector<PALETTEENTRY> SystemPalette() {
        std::vector<PALETTEENTRY> entries(256);
        CClientDC screen(nullptr);
        EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries.data()), 256U);
        return entries;
    }
};

COLORREF ColourOf(const PALETTEENTRY& e) {
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace

// ---- The palette path ------------------------------------------------------------------------------

TEST_F(PaletteDisplay, AnEightBitFileGetsAnIdentityPaletteThatEqualsTheSystemPalette) {
    CPicture picture;
    EXPECT_EQ(picture.GetStaticColors(), 20);
    ASSERT_EQ(picture.Open(nullptr, m_pattern8.c_str(), 0), 1);
    ASSERT_NE(picture.GetDib(), nullptr);
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 100);
    EXPECT_EQ(picture.GetHeight(), 100);

    CDibPalette* pPalette = picture.GetPalette();
    ASSERT_NE(pPalette, nullptr);
    ASSERT_EQ(pPalette->GetEntryCount(), 256);
    std::vector<PALETTEENTRY> entries(256);
    ASSERT_EQ(pPalette->GetPaletteEntries(0, 256, entries.data()), 256U);
    const std::vector<PALETTEENTRY> system = SystemPalette();
    for (int i = 0; i < 256; ++i) {
        const bool bStatic = i < 10 || i >= 246;
        EXPECT_EQ(entries[i].peFlags, bStatic ? 0 : PC_NOCOLLAPSE) << i;
        EXPECT_EQ(ColourOf(entries[i]), ColourOf(system[i])) << i;
    }
    // The picture's colours are all in the palette, and its pixels index them.
    CDIB* pDib = picture.GetDib();
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 100; x += 7) {
            EXPECT_EQ(pDib->GetPixelColor(x, y), PatternColour(x, y)) << x << "," << y;
            EXPECT_EQ(ColourOf(entries[pDib->GetPixelIndex(x, y)]), PatternColour(x, y)) << x << "," << y;
        }
    // The drawing header: the picture's header and palette index i for pixel value i.
    const BITMAPINFO* pHeader = picture.GetDrawingHeader();
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->bmiHeader.biWidth, 100);
    EXPECT_EQ(pHeader->bmiHeader.biBitCount, 8);
    const auto* pIndices = reinterpret_cast<const WORD*>(&pHeader->bmiColors[0]);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(pIndices[i], i);
}

TEST_F(PaletteDisplay, DrawingCopiesThePicturesIndicesInsideTheRectangleOnly) {
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, m_pattern8.c_str(), 0), 1);
    CDIB* pDib = picture.GetDib();
    struct Case {
        CRect rc;
        CRect drawn; // the rectangle's part inside the picture, at the same place
    };
    const Case cases[] = {
        {CRect(10, 10, 50, 50), CRect(10, 10, 50, 50)},
        {CRect(80, 70, 150, 150), CRect(80, 70, 100, 100)},
        {CRect(-20, -5, 3, 2), CRect(0, 0, 3, 2)},
        {CRect(120, 0, 150, 30), CRect()}, // beside the picture
        {CRect(40, 40, 40, 90), CRect()},  // empty
        {CRect(50, 50, 10, 10), CRect()},  // turned round
    };
    for (const Case& c : cases) {
        PictureWindow window;
        const BYTE byWhite = window.IndexAt(0, 0);
        ASSERT_EQ(picture.Draw(window.dc(), c.rc), 1);
        int nWrong = 0;
        for (int y = 0; y < PictureWindow::nSize; ++y)
            for (int x = 0; x < PictureWindow::nSize; ++x) {
                const bool bInside = c.drawn.PtInRect(CPoint(x, y));
                const BYTE byExpected = bInside ? pDib->GetPixelIndex(x, y) : byWhite;
                nWrong += window.IndexAt(x, y) != byExpected;
                if (bInside)
                    nWrong += window.At(x, y) != PatternColour(x, y);
            }
        EXPECT_EQ(nWrong, 0) << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom;
    }
}

TEST_F(PaletteDisplay, PicturesFromOtherProgramsDrawTheirMappedIndices) {
    for (const char* pszFile : {"good/pal8.bmp", "good/pal8os2.bmp", "good/pal8topdown.bmp",
                                "good/pal8gs.bmp", "good/pal8w126.bmp", "good/pal8nonsquare.bmp"}) {
        CPicture picture;
        ASSERT_EQ(picture.Open(nullptr, SuiteFile(pszFile).c_str(), 0), 1) << pszFile;
        CDIB* pDib = picture.GetDib();
        ASSERT_NE(pDib, nullptr) << pszFile;
        PictureWindow window;
        const CRect rc(0, 0, PictureWindow::nSize, PictureWindow::nSize);
        ASSERT_EQ(picture.Draw(window.dc(), rc), 1);
        const int nWidth = std::min(pDib->GetWidth(), PictureWindow::nSize);
        const int nHeight = std::min(pDib->GetHeight(), PictureWindow::nSize);
        int nWrong = 0;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x)
                nWrong += window.IndexAt(x, y) != pDib->GetPixelIndex(x, y);
        EXPECT_EQ(nWrong, 0) << pszFile;
    }
}

TEST_F(PaletteDisplay, ThePalettePathDrawsOnATrueColourBitmapMadeLater) {
    // The picture keeps what the screen said at its construction; its palette still names its colours.
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, m_pattern8.c_str(), 0), 1);
    ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR));
    Canvas canvas(120, 120, crWhite);
    ASSERT_EQ(picture.Draw(canvas.dc(), CRect(10, 20, 60, 130)), 1);
    int nWrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool bInside = x >= 10 && x < 60 && y >= 20 && y < 100;
            nWrong += canvas.at(x, y) != (bInside ? PatternColour(x, y) : crWhite);
        }
    EXPECT_EQ(nWrong, 0);
}

// ---- Codes, the bitmap path and failed loads ---------------------------------------------------------

TEST_F(PaletteDisplay, FilesThePalettePathRefusesLoadThroughTheBitmapPath) {
    struct Case {
        std::string file;
        int nPaletteCode;
    };
    const Case cases[] = {
        {m_static24, -7},
        {SuiteFile("good/rgb24.bmp"), -7},
        {SuiteFile("good/rgb32.bmp"), -7},
        {SuiteFile("good/rgb16-565.bmp"), -7},
        {SuiteFile("good/pal4.bmp"), -11},
        {SuiteFile("good/pal1.bmp"), -11},
        {SuiteFile("good/pal8rle.bmp"), -8},
        {SuiteFile("good/pal8v5.bmp"), -5}, // a header form the palette path does not read
    };
    for (const Case& c : cases) {
        CPicture picture;
        ASSERT_EQ(picture.Open(nullptr, m_small8.c_str(), 0), 1);
        CDIB* pHeld = picture.GetDib();
        EXPECT_EQ(picture.Open(nullptr, c.file.c_str(), 0), c.nPaletteCode) << c.file;
        EXPECT_EQ(picture.GetDib(), pHeld) << c.file << ": the picture held stays";
        EXPECT_EQ(picture.GetWidth(), 7) << c.file;
        EXPECT_NE(picture.GetPalette(), nullptr) << c.file;

        ASSERT_EQ(picture.Open(nullptr, c.file.c_str(), 1), 1) << c.file;
        EXPECT_NE(picture.GetBitmap(), nullptr);
        EXPECT_EQ(picture.GetDib(), nullptr) << c.file;
        EXPECT_EQ(picture.GetPalette(), nullptr) << c.file;
        EXPECT_EQ(picture.GetDrawingHeader(), nullptr) << c.file;
        EXPECT_GT(picture.GetWidth(), 7) << c.file;
    }
}

TEST_F(PaletteDisplay, TheBitmapPathDrawsTheWholePictureAtTheRectanglesCorner) {
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, m_static24.c_str(), 1), 1);
    EXPECT_EQ(picture.GetWidth(), 30);
    EXPECT_EQ(picture.GetHeight(), 20);
    PictureWindow window;
    ASSERT_EQ(picture.Draw(window.dc(), CRect(10, 10, 15, 15)), 1) << "the rectangle does not clip";
    int nWrong = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool bInside = x >= 10 && x < 40 && y >= 10 && y < 30;
            nWrong += window.At(x, y) != (bInside ? StaticPattern(x - 10, y - 10) : crWhite);
        }
    EXPECT_EQ(nWrong, 0);
}

TEST_F(TrueColourDisplay, EveryFileTakesTheBitmapPath) {
    CPicture picture;
    EXPECT_LT(picture.GetStaticColors(), 0);
    for (const std::string& file : {m_pattern8, m_static24}) {
        ASSERT_EQ(picture.Open(nullptr, file.c_str(), 0), 1) << file;
        EXPECT_NE(picture.GetBitmap(), nullptr);
        EXPECT_EQ(picture.GetDib(), nullptr);
        EXPECT_EQ(picture.GetPalette(), nullptr);
    }
    ASSERT_EQ(picture.Open(nullptr, m_pattern8.c_str(), 0), 1);
    Canvas canvas(130, 130, crWhite);
    ASSERT_EQ(picture.Draw(canvas.dc(), CRect(10, 20, 11, 21)), 1);
    int nWrong = 0;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x) {
            const bool bInside = x >= 10 && x < 110 && y >= 20 && y < 120;
            nWrong += canvas.at(x, y) != (bInside ? PatternColour(x - 10, y - 20) : crWhite);
        }
    EXPECT_EQ(nWrong, 0);
}

namespace {

// A file that cannot be opened fails with the code of the path taken, and the picture stays.
void MissingFilesKeepThePicture(const std::string& held, const std::string& missing) {
    for (const int bBitmapOnly : {0, 1}) {
        CPicture picture;
        ASSERT_EQ(picture.Open(nullptr, held.c_str(), bBitmapOnly), 1);
        const bool bPalettePath = picture.GetStaticColors() >= 0 && bBitmapOnly == 0;
        EXPECT_EQ(picture.Open(nullptr, missing.c_str(), bBitmapOnly), bPalettePath ? -1 : 0);
        EXPECT_EQ(picture.GetWidth(), 7);
        EXPECT_EQ(picture.GetHeight(), 5);
        EXPECT_EQ(picture.GetDib() != nullptr, bPalettePath);
        EXPECT_EQ(picture.GetBitmap() != nullptr, !bPalettePath);
    }
}

} // namespace

TEST_F(TrueColourDisplay, AMissingFileKeepsThePicture) {
    MissingFilesKeepThePicture(m_small8, m_missing);
}

TEST_F(PaletteDisplay, AMissingFileKeepsThePicture) {
    MissingFilesKeepThePicture(m_small8, m_missing);
}

TEST_F(PaletteDisplay, FreeLeavesNothingToDraw) {
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, m_pattern8.c_str(), 0), 1);
    picture.Free();
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.GetDib(), nullptr);
    EXPECT_EQ(picture.GetPalette(), nullptr);
    EXPECT_EQ(picture.GetDrawingHeader(), nullptr);
    PictureWindow window;
    const BYTE byWhite = window.IndexAt(0, 0);
    picture.Draw(window.dc(), CRect(0, 0, 100, 100));
    int nDrawn = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            nDrawn += window.IndexAt(x, y) != byWhite;
    EXPECT_EQ(nDrawn, 0);
    picture.Free(); // twice is harmless
}

namespace {

// ---- The file dialog -----------------------------------------------------------------------------

void TheDialogChoosesOrRaises(const std::string& held, const std::string& chosen, int nChosenWidth) {
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, held.c_str(), 0), 1);
    PictureWindow parent;
    {
        DialogAnswer answer(IDCANCEL, chosen);
        try {
            picture.Open(parent.wnd(), nullptr, 0);
            ADD_FAILURE() << "a cancelled dialog raises";
        } catch (ErrorCodes e) {
            EXPECT_EQ(e, -2);
        }
        ASSERT_TRUE(answer.Shown());
        EXPECT_TRUE(answer.Shown()->bOpenFileDialog);
        EXPECT_EQ(answer.Shown()->csFilter, "Bitmap files (*.BMP)|*.BMP|All files (*.*)|*.*||");
        EXPECT_EQ(answer.Shown()->csDefExt, "*.bmp");
        EXPECT_EQ(answer.Shown()->csFileName, "");
        EXPECT_EQ(answer.Shown()->dwFlags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
        EXPECT_EQ(answer.Shown()->hWndParent, nullptr) << "the dialog has no parent window";
        EXPECT_EQ(picture.GetWidth(), 7) << "the picture stays";
    }
    {
        // The dialog does not close on a file that does not exist.
        DialogAnswer answer(IDOK, chosen + ".gone");
        EXPECT_THROW(picture.Open(nullptr, "", 0), ErrorCodes);
        EXPECT_EQ(picture.GetWidth(), 7);
    }
    {
        DialogAnswer answer(IDOK, chosen);
        EXPECT_EQ(picture.Open(nullptr, "", 0), 1);
        EXPECT_EQ(picture.GetWidth(), nChosenWidth);
    }
}

} // namespace

TEST_F(TrueColourDisplay, TheFileDialogChoosesOrRaises) {
    TheDialogChoosesOrRaises(m_small8, m_static24, 30);
}

TEST_F(PaletteDisplay, TheFileDialogChoosesOrRaises) {
    // On this display the chosen 24-bit file is refused by the palette path.
    CPicture picture;
    ASSERT_EQ(picture.Open(nullptr, m_small8.c_str(), 0), 1);
    DialogAnswer answer(IDOK, m_static24);
    EXPECT_EQ(picture.Open(nullptr, nullptr, 0), -7);
    EXPECT_EQ(picture.Open(nullptr, nullptr, 1), 1);
    TheDialogChoosesOrRaises(m_small8, m_pattern8, 100);
}

// ---- The palette itself --------------------------------------------------------------------------

TEST(CDibPalette, CreateFromDibTakesTheColourTable) {
    CDIB dib; // 256 grey slots
    CDibPalette palette;
    EXPECT_FALSE(palette.CreateFromDib(nullptr));
    ASSERT_TRUE(palette.CreateFromDib(&dib));
    EXPECT_EQ(palette.GetEntryCount(), 256);
    PALETTEENTRY e{};
    palette.GetPaletteEntries(255, 1, &e);
    EXPECT_EQ(ColourOf(e), RGB(127, 127, 127));
    EXPECT_EQ(e.peFlags, 0);
    EXPECT_FALSE(palette.CreateFromDib(&dib)) << "a palette is made once";
    CDIB empty;
    empty.Create(0, 0); // leaves it without a picture
    EXPECT_FALSE(CDibPalette().CreateFromDib(&empty));
}

TEST(CDibPalette, MakeIdentityNeedsAPaletteDisplay) {
    ASSERT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR);
    CDIB dib;
    CDibPalette palette;
    ASSERT_TRUE(palette.CreateFromDib(&dib));
    EXPECT_FALSE(palette.MakeIdentity(nullptr));
    EXPECT_EQ(palette.GetEntryCount(), 256);
}
