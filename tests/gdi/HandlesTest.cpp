// Handle misuse: stale, deleted and wrong-kind handles get the documented failure values; selected
// and stock objects survive deletion; selection returns the previous object.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>

#include <cstdint>

namespace {

HGDIOBJ forged(std::uintptr_t value) {
    return reinterpret_cast<HGDIOBJ>(value);
}

TEST(Handles, DeletedStaleAndForgedHandlesAreRefused) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr);
    ASSERT_TRUE(DeleteObject(pen));
    // A new object may reuse the slot; the old handle stays dead.
    HPEN reused = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    for (HGDIOBJ bad : {static_cast<HGDIOBJ>(pen), forged(0x40), forged(0xDEADBEEF),
                        forged(~std::uintptr_t{0}), static_cast<HGDIOBJ>(nullptr)}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
        EXPECT_FALSE(DeleteObject(bad));
        EXPECT_EQ(GetObjectType(bad), 0u);
        EXPECT_EQ(GetObject(bad, 0, nullptr), 0);
        EXPECT_EQ(SelectObject(dc, bad), nullptr);
        HDC badDc = static_cast<HDC>(bad);
        EXPECT_EQ(SetBkColor(badDc, 0), CLR_INVALID);
        EXPECT_EQ(SetTextColor(badDc, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(badDc, 0, 0), CLR_INVALID);
        EXPECT_EQ(SetBkMode(badDc, OPAQUE), 0);
        EXPECT_EQ(SetTextAlign(badDc, TA_LEFT), GDI_ERROR);
        EXPECT_EQ(RealizePalette(badDc), GDI_ERROR);
        EXPECT_FALSE(BitBlt(badDc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, badDc, 0, 0, SRCCOPY));
        EXPECT_FALSE(DeleteDC(badDc));
        EXPECT_EQ(GetNearestPaletteIndex(static_cast<HPALETTE>(bad), 0), CLR_INVALID);
        EXPECT_FALSE(DestroyIcon(static_cast<HICON>(bad)));
        EXPECT_EQ(ImageList_GetImageCount(static_cast<HIMAGELIST>(bad)), 0);
        RECT r{0, 0, 1, 1};
        EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(bad)), 0) << "a brush handle that is not one";
    }
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(reused));
}

TEST(Handles, WrongKindIsRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HICON icon = CopyIcon(LoadIcon(nullptr, IDI_WINLOGO));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(pen), FALSE), nullptr);
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), nullptr)
        << "palettes go through SelectPalette";
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
    EXPECT_FALSE(DeleteObject(dc)) << "contexts are deleted with DeleteDC";
    EXPECT_FALSE(DeleteObject(icon)) << "icons are destroyed with DestroyIcon";
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(pen)));
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(pen)));
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Handles, SelectionReturnsThePreviousObjectAndProtectsIt) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN first = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN second = CreatePen(PS_DOT, 1, RGB(0, 255, 0));
    EXPECT_EQ(SelectObject(dc, first), GetStockObject(BLACK_PEN))
        << "a new context starts with the black pen";
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_FALSE(DeleteObject(second)) << "selected: the platform refuses and keeps it";
    EXPECT_EQ(GetObjectType(second), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(SaveDC(dc), 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    EXPECT_FALSE(DeleteObject(second)) << "still held by the saved state";
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), second);
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing saved any more";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(second)) << "released with its context";
}

TEST(Handles, ABitmapIsSelectedIntoOneContextAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ defaultBitmap = SelectObject(a, bitmap);
    ASSERT_NE(defaultBitmap, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    // The 1 x 1 monochrome default bitmap goes into any number of contexts.
    BITMAP bm{};
    ASSERT_EQ(GetObject(defaultBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(b, defaultBitmap), GetCurrentObject(b, OBJ_BITMAP));
    EXPECT_EQ(SelectObject(a, defaultBitmap), bitmap);
    EXPECT_NE(SelectObject(b, bitmap), nullptr) << "free again";
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only memory contexts take bitmaps";
    EXPECT_FALSE(DeleteDC(screen)) << "a context from GetDC is released, not deleted";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
}

TEST(Handles, StockObjectsSurviveDeletion) {
    const int stock[] = {WHITE_BRUSH, GRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,       BLACK_PEN,
                         WHITE_PEN,   NULL_PEN,   SYSTEM_FONT, DEFAULT_GUI_FONT, DEFAULT_PALETTE};
    for (int index : stock) {
        HGDIOBJ h = GetStockObject(index);
        ASSERT_NE(h, nullptr) << index;
        EXPECT_TRUE(DeleteObject(h)) << index;
        EXPECT_EQ(GetStockObject(index), h) << index;
        EXPECT_NE(GetObjectType(h), 0u) << index;
    }
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
}

TEST(Handles, ObjectRecordsReadBack) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(9, 8, 7));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(GetObject(pen, sizeof lp - 1, &lp), 0) << "too small a buffer";
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    DeleteObject(pen);
    EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);

    HBITMAP ddb = CreateBitmap(5, 3, 1, 32, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(ddb, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr) << "device bitmaps keep their bits to themselves";
    DeleteObject(ddb);
    EXPECT_EQ(CreateBitmap(-1, 3, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr)
        << "too large: refused before allocating";

    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 4;
    bmi.bmiHeader.biHeight = -2;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(GetObject(dib, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBits, bits);
    EXPECT_EQ(bm.bmWidthBytes, 16);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biHeight, -2);
    DeleteObject(dib);
    bmi.bmiHeader.biHeight = 2;
    EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
        << "only the layer's own top-down layout";
    EXPECT_EQ(bits, nullptr);

    LOGPALETTE lpal{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE pal = CreatePalette(&lpal);
    WORD count = 0;
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 1);
    DeleteObject(pal);
    lpal.palVersion = 0x200;
    EXPECT_EQ(CreatePalette(&lpal), nullptr);
}

TEST(Handles, CompatibleBitmapsFollowTheContext) {
    // A fresh memory context holds a monochrome bitmap, so its compatible bitmaps are monochrome.
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    BITMAP bm{};
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
    DeleteObject(mono);
    DeleteObject(colour);
    DeleteDC(mem);
}

} // namespace
