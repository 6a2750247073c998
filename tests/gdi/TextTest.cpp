// Text through the context: fonts by point size, extents against the pixels drawn, background modes
// and the ExtTextOut options.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/DC.h>
#include <platform/Gdi.h>

#include <cstring>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct PointFontCase {
    int tenths;
    LONG height;
};

TEST(Fonts, PointFontHeightAtNinetySixDpi) {
    for (const PointFontCase c : {PointFontCase{80, -11}, PointFontCase{100, -13}, PointFontCase{120, -16},
                                  PointFontCase{75, -10}, PointFontCase{240, -32}}) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "MS Sans Serif"));
        LOGFONT lf{};
        ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths;
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    }
}

class TextOnSurface : public ::testing::Test {
protected:
    TextOnSurface() : s(80, 24, kRed) {
        font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        old = SelectObject(s.dc(), font);
        SetTextColor(s.dc(), kBlue);
        SetBkColor(s.dc(), kWhite);
    }
    ~TextOnSurface() override {
        SelectObject(s.dc(), old);
        DeleteObject(font);
    }
    SIZE Extent(const char* text) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(s.dc(), text, static_cast<int>(std::strlen(text)), &size));
        return size;
    }
    MemorySurface s;
    HFONT font;
    HGDIOBJ old;
};

TEST_F(TextOnSurface, OpaqueFillsTheCellTransparentKeepsTheBackground) {
    const SIZE size = Extent("Hi 42");
    ASSERT_GT(size.cx, 0);
    SetBkMode(s.dc(), OPAQUE);
    ASSERT_TRUE(TextOut(s.dc(), 3, 2, "Hi 42", 5));
    // The text cell is the extent at the reference point, nothing outside it changed.
    const RECT painted = s.Bounds(kRed);
    EXPECT_EQ(painted.left, 3);
    EXPECT_EQ(painted.top, 2);
    EXPECT_EQ(painted.right, 3 + size.cx);
    EXPECT_EQ(painted.bottom, 2 + size.cy);
    EXPECT_EQ(s.Count(kRed), s.width() * s.height() - size.cx * size.cy);
    EXPECT_GT(s.Count(kBlue), 0) << "fully covered glyph pixels take the text colour";

    s.Fill(kRed);
    SetBkMode(s.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(s.dc(), 3, 2, "Hi 42", 5));
    EXPECT_EQ(s.Count(kWhite), 0) << "no background in transparent mode";
    const RECT ink = s.Bounds(kRed);
    EXPECT_GE(ink.left, 3);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.right, 3 + size.cx);
    EXPECT_LE(ink.bottom, 2 + size.cy);
    EXPECT_GT(s.Count(kBlue), 0);
}

TEST_F(TextOnSurface, ExtentsAddUpAndMatchTheMetrics) {
    const SIZE a = Extent("12");
    const SIZE b = Extent("3.5");
    const SIZE ab = Extent("123.5");
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(s.dc(), &tm));
    EXPECT_EQ(ab.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(Extent("").cx, 0);
    EXPECT_EQ(Extent("").cy, tm.tmHeight);
    char face[LF_FACESIZE]{};
    EXPECT_EQ(GetTextFace(s.dc(), sizeof face, face), 6);
    EXPECT_STREQ(face, "Arial");
}

TEST_F(TextOnSurface, OpaqueRectangleAndClipping) {
    SetBkMode(s.dc(), TRANSPARENT);
    const RECT box{10, 4, 20, 12};
    // ETO_OPAQUE fills the rectangle whatever the background mode; ETO_CLIPPED keeps the glyphs in it.
    ASSERT_TRUE(ExtTextOut(s.dc(), 2, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWW", 6, nullptr));
    const RECT changed = s.Bounds(kRed);
    EXPECT_EQ(changed.left, 10);
    EXPECT_EQ(changed.top, 4);
    EXPECT_EQ(changed.right, 20);
    EXPECT_EQ(changed.bottom, 12);
    // Without options the rectangle only comes along: glyphs land outside it.
    s.Fill(kRed);
    ASSERT_TRUE(ExtTextOut(s.dc(), 2, 0, 0, &box, "WWWWWW", 6, nullptr));
    EXPECT_LT(s.Bounds(kRed).left, 10);
}

TEST_F(TextOnSurface, CharacterDistancesAndAlignment) {
    SetBkMode(s.dc(), OPAQUE);
    const INT dx[3] = {10, 10, 10};
    ASSERT_TRUE(ExtTextOut(s.dc(), 0, 0, 0, nullptr, "iii", 3, dx));
    EXPECT_EQ(s.Bounds(kRed).right, 30) << "the cell is as wide as the distances";
    s.Fill(kRed);
    const SIZE size = Extent("ab");
    SetTextAlign(s.dc(), TA_RIGHT | TA_BOTTOM | TA_UPDATECP);
    MoveToEx(s.dc(), 60, 20, nullptr);
    ASSERT_TRUE(TextOut(s.dc(), 0, 0, "ab", 2));
    const RECT painted = s.Bounds(kRed);
    EXPECT_EQ(painted.right, 60);
    EXPECT_EQ(painted.bottom, 20);
    EXPECT_EQ(painted.left, 60 - size.cx);
    POINT cp{};
    GetCurrentPositionEx(s.dc(), &cp);
    EXPECT_EQ(cp.x, 60 + size.cx);
}

TEST(Fonts, StockFontsAndFallbackFaces) {
    MemorySurface s(100, 30);
    SIZE system{}, gui{};
    ASSERT_TRUE(GetTextExtentPoint32(s.dc(), "Test", 4, &system))
        << "a new context measures in the system font";
    SelectObject(s.dc(), GetStockObject(DEFAULT_GUI_FONT));
    ASSERT_TRUE(GetTextExtentPoint32(s.dc(), "Test", 4, &gui));
    EXPECT_EQ(system.cy, 16) << "the system font's cell height";
    EXPECT_GT(gui.cx, 0);
    // A face that is not installed still gives a usable font.
    HFONT unknown = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "No Such Face 12345");
    SelectObject(s.dc(), unknown);
    SIZE fallback{};
    ASSERT_TRUE(GetTextExtentPoint32(s.dc(), "Test", 4, &fallback));
    EXPECT_GT(fallback.cx, 0);
    SetBkMode(s.dc(), TRANSPARENT);
    TextOut(s.dc(), 0, 0, "Test", 4);
    EXPECT_GT(s.Count(RGB(0, 0, 0)), 0);
    SelectObject(s.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(unknown);
}

} // namespace
