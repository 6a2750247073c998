// Lines, shapes, fills and raster operations on small memory contexts, read back pixel by pixel.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/Gdi.h>

#include <limits>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

using Rows = std::vector<std::string>;

TEST(Lines, EndPointIsNotDrawn) {
    MemorySurface s(8, 3);
    MoveToEx(s.dc(), 1, 1, nullptr);
    LineTo(s.dc(), 6, 1);
    EXPECT_EQ(s.Rows(kBlack), (Rows{"........", ".#####..", "........"}));
    POINT current{};
    GetCurrentPositionEx(s.dc(), &current);
    EXPECT_EQ(current.x, 6);
    // The next segment starts where the first stopped: the joint is drawn once.
    LineTo(s.dc(), 6, 3);
    EXPECT_EQ(s.Rows(kBlack), (Rows{"........", ".######.", "......#."}));
}

TEST(Lines, CrossWithWidthTwoPen) {
    // The library's cross-out: a solid pen 2 wide, both diagonals of the rectangle.
    MemorySurface s(6, 6);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0x7F, 0x00, 0x7F));
    HGDIOBJ old = SelectObject(s.dc(), pen);
    MoveToEx(s.dc(), 0, 0, nullptr);
    LineTo(s.dc(), 5, 5);
    MoveToEx(s.dc(), 0, 5, nullptr);
    LineTo(s.dc(), 5, 0);
    EXPECT_EQ(SelectObject(s.dc(), old), pen);
    EXPECT_TRUE(DeleteObject(pen));
    // Each step stamps a 2 x 2 square reaching up and left; the end points (5, 5) and (5, 0) stay out.
    EXPECT_EQ(s.Rows(RGB(0x7F, 0x00, 0x7F)),
              (Rows{"##.##.", "#####.", ".###..", "#####.", "##.##.", "#....."}));
}

TEST(Shapes, DottedFrameWithHollowBrush) {
    MemorySurface s(8, 5);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    SelectObject(s.dc(), dot);
    SelectObject(s.dc(), GetStockObject(NULL_BRUSH));
    SetBkMode(s.dc(), TRANSPARENT);
    Rectangle(s.dc(), 0, 0, 8, 5);
    SelectObject(s.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dot);
    // Three on, three off, running on around the corners clockwise from the top-left.
    EXPECT_EQ(s.Rows(kBlack), (Rows{"###...##", ".......#", "#.......", "#.......", "#...###."}));
}

TEST(Shapes, RectangleOutlineAndInterior) {
    MemorySurface s(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldBrush = SelectObject(s.dc(), red);
    Rectangle(s.dc(), 1, 1, 5, 5);
    EXPECT_EQ(s.Rows(kBlack), (Rows{"......", ".####.", ".#..#.", ".#..#.", ".####."}));
    EXPECT_EQ(s.Count(kRed), 4);
    // A null pen: the brush fills the rectangle less its right column and bottom row.
    s.Fill(kWhite);
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    Rectangle(s.dc(), 1, 1, 5, 5);
    EXPECT_EQ(s.Rows(kRed), (Rows{"......", ".###..", ".###..", ".###..", "......"}));
    SelectObject(s.dc(), oldBrush);
    DeleteObject(red);
}

TEST(Fills, FillRectAndFrameRectStayInsideAndClip) {
    MemorySurface s(6, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT fill{4, 2, 10, 10}; // runs off the surface
    EXPECT_TRUE(FillRect(s.dc(), &fill, red));
    const RECT frame{0, 0, 4, 3};
    EXPECT_TRUE(FrameRect(s.dc(), &frame, red));
    EXPECT_EQ(s.Rows(kRed), (Rows{"####..", "#..#..", "######", "....##"}));
    DeleteObject(red);
}

TEST(Fills, ViewportAndWindowOriginsShiftDrawing) {
    MemorySurface s(6, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    SetViewportOrgEx(s.dc(), 2, 1, nullptr);
    SetWindowOrgEx(s.dc(), 1, 0, nullptr); // logical (1, 0) lands on device (2, 1)
    const RECT r{1, 0, 3, 2};
    FillRect(s.dc(), &r, red);
    EXPECT_EQ(GetPixel(s.dc(), 1, 0), kRed);
    SetViewportOrgEx(s.dc(), 0, 0, nullptr);
    SetWindowOrgEx(s.dc(), 0, 0, nullptr);
    EXPECT_EQ(s.Rows(kRed), (Rows{"......", "..##..", "..##..", "......"}));
    DeleteObject(red);
}

TEST(RasterOps, SelectionTintBySrcAnd) {
    // The library's selection tint: a bitmap filled with 0xFFCDCD combined by SRCAND.
    MemorySurface dst(4, 1);
    SetPixel(dst.dc(), 2, 0, RGB(0x20, 0x80, 0xFF));
    SetPixel(dst.dc(), 3, 0, kBlack);
    MemorySurface tint(3, 1, 0xFFCDCD);
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 0, 3, 1, tint.dc(), 0, 0, SRCAND));
    EXPECT_EQ(dst.At(0, 0), kWhite);
    EXPECT_EQ(dst.At(1, 0), COLORREF{0xFFCDCD});
    EXPECT_EQ(dst.At(2, 0), RGB(0x20 & 0xCD, 0x80 & 0xCD, 0xFF));
    EXPECT_EQ(dst.At(3, 0), kBlack);
}

TEST(RasterOps, EveryCodeFollowsItsTruthTable) {
    // One pixel per input combination: P from a brush, S from a source, D in place. Colours 0 and
    // 0xFFFFFF stand for all-zero and all-one bits.
    for (int table = 0; table < 256; ++table) {
        MemorySurface dst(4, 2);
        MemorySurface src(4, 2);
        for (int i = 0; i < 8; ++i) {
            const int x = i % 4, y = i / 4;
            SetPixel(src.dc(), x, y, (i >> 1) & 1 ? kWhite : kBlack);
            SetPixel(dst.dc(), x, y, i & 1 ? kWhite : kBlack);
        }
        // The pattern is P = 1 for the second row only, painted with a two-colour 8x8 pattern bitmap.
        const WORD rows[8] = {0x0000, 0xFFFF, 0, 0, 0, 0, 0, 0};
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH pattern = CreatePatternBrush(bits);
        SetTextColor(dst.dc(), kBlack); // bit 0 of a monochrome pattern
        SetBkColor(dst.dc(), kWhite);   // bit 1
        SelectObject(dst.dc(), pattern);
        const DWORD rop = static_cast<DWORD>(table) << 16;
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, rop)) << table;
        for (int i = 0; i < 8; ++i) {
            const int x = i % 4, y = i / 4;
            const int p = y, sBit = (i >> 1) & 1, d = i & 1;
            const bool expected = (table >> ((p << 2) | (sBit << 1) | d)) & 1;
            EXPECT_EQ(dst.At(x, y), expected ? kWhite : kBlack) << "table " << table << " input " << i;
        }
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(pattern);
        DeleteObject(bits);
    }
}

TEST(RasterOps, PatBltWithHatchBrushOpaqueAndTransparent) {
    MemorySurface s(8, 8, kRed);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
    SelectObject(s.dc(), hatch);
    SetBkMode(s.dc(), TRANSPARENT);
    ASSERT_TRUE(PatBlt(s.dc(), 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(s.Count(kBlack), 15); // row 0 and column 0
    EXPECT_EQ(s.Count(kRed), 49);   // the background stays
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), kWhite);
    SetBrushOrgEx(s.dc(), 2, 3, nullptr);
    ASSERT_TRUE(PatBlt(s.dc(), 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(s.Count(kWhite), 49);
    EXPECT_EQ(s.At(2, 0), kBlack); // the brush origin moved the lines to column 2 and row 3
    EXPECT_EQ(s.At(0, 3), kBlack);
    EXPECT_FALSE(PatBlt(s.dc(), 0, 0, 8, 8, SRCCOPY)) << "an operation that reads a source";
    SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}

TEST(RasterOps, RectanglesReachingPastTheCoordinateRangeAreClippedNotWrapped) {
    // The far edge is computed without overflow: what lies beyond the range is off every surface,
    // and an edge that wrapped around would have drawn on this one.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    MemorySurface s(8, 8, kRed);
    EXPECT_TRUE(PatBlt(s.dc(), kMin + 7, 0, -kMax, 8, BLACKNESS));
    EXPECT_TRUE(PatBlt(s.dc(), kMax - 2, 0, 16, 8, BLACKNESS));
    EXPECT_EQ(s.Count(kRed), 64);
    EXPECT_TRUE(PatBlt(s.dc(), 4, kMax, -kMax, -kMax, BLACKNESS)); // columns left of 4, rows from 0
    EXPECT_EQ(s.Count(kBlack), 32);
    MemorySurface src(8, 8, kWhite);
    EXPECT_TRUE(BitBlt(s.dc(), kMax - 3, kMax - 3, 100, 100, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(s.Count(kWhite), 0);
}

TEST(RasterOps, MonochromeAndColourConversions) {
    // Colour to monochrome: the source's background colour becomes white, everything else black.
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP monoBits = CreateBitmap(3, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, monoBits);
    MemorySurface colour(3, 1, kRed);
    SetPixel(colour.dc(), 1, 0, RGB(1, 2, 3));
    SetBkColor(colour.dc(), kRed);
    BitBlt(mono, 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
    // Monochrome to colour: black takes the text colour, white the background colour.
    MemorySurface target(3, 1);
    SetTextColor(target.dc(), RGB(0, 0, 255));
    SetBkColor(target.dc(), RGB(0, 255, 0));
    BitBlt(target.dc(), 0, 0, 3, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(target.At(1, 0), RGB(0, 0, 255));
    SelectObject(mono, old);
    DeleteDC(mono);
    DeleteObject(monoBits);
}

TEST(RasterOps, StretchBltReplicatesAndMirrors) {
    MemorySurface src(2, 1);
    SetPixel(src.dc(), 0, 0, kRed);
    MemorySurface dst(4, 2);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.Rows(kRed), (Rows{"##..", "##.."}));
    // A negative width runs back from the start column: (3, -4) mirrors into columns 0 to 3.
    ASSERT_TRUE(StretchBlt(dst.dc(), 3, 0, -4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.Rows(kRed), (Rows{"..##", "..##"}));
}

TEST(Pixels, OutsideTheSurfaceOrClipIsInvalid) {
    MemorySurface s(4, 4);
    EXPECT_EQ(GetPixel(s.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(s.dc(), 0, 9, kRed), CLR_INVALID);
    EXPECT_EQ(IntersectClipRect(s.dc(), 1, 1, 3, 3), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(s.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 3);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT all{0, 0, 4, 4};
    FillRect(s.dc(), &all, red);
    EXPECT_EQ(SaveDC(s.dc()), 1);
    EXPECT_EQ(s.Count(kRed), 4);
    DeleteObject(red);
}

} // namespace
