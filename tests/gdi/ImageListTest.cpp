// Image lists: icons fitted to the cell size, drawing through the mask or on the background colour,
// colour depths, extracted icons, and a list that was never created.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/DC.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>

#include <filesystem>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

const std::filesystem::path kIcons = std::filesystem::path(DERODE_TESTDATA) / "icons";

// The suite's quadrant icon (red, green / blue, transparent) at size n.
HICON quadIcon(const char* file, int n) {
    return static_cast<HICON>(
        LoadImage(nullptr, (kIcons / file).string().c_str(), IMAGE_ICON, n, n, LR_LOADFROMFILE));
}

// Colours at the centres of the four quadrants of an n x n cell at (x0, y0).
std::vector<COLORREF> quadrants(const MemorySurface& s, int x0, int y0, int n) {
    return {s.At(x0 + n / 4, y0 + n / 4), s.At(x0 + 3 * n / 4, y0 + n / 4), s.At(x0 + n / 4, y0 + 3 * n / 4),
            s.At(x0 + 3 * n / 4, y0 + 3 * n / 4)};
}

TEST(ImageLists, NeverCreatedFailsWithTheDocumentedValues) {
    CImageList list;
    HICON icon = quadIcon("icotool-quad-8bpp.ico", 16);
    MemorySurface s(4, 4);
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_EQ(list.Add(icon), -1);
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.Draw(CDC::FromHandle(s.dc()), 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(list.SetBkColor(kRed), CLR_NONE);
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);
    EXPECT_EQ(list.ExtractIcon(0), nullptr);
    EXPECT_FALSE(list.DeleteImageList());
    DestroyIcon(icon);
}

TEST(ImageLists, IconsAreScaledToTheCellSize) {
    for (const int cell : {16, 32}) {
        CImageList list;
        ASSERT_TRUE(list.Create(cell, cell, ILC_MASK, 2, 2));
        HICON big = quadIcon("icotool-quad-8bpp.ico", 32);
        HICON small = quadIcon("icotool-quad-8bpp.ico", 16);
        EXPECT_EQ(list.Add(big), 0);
        EXPECT_EQ(list.Add(small), 1);
        EXPECT_EQ(list.GetImageCount(), 2);
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, cell);
        MemorySurface s(2 * cell, cell, kMagenta);
        CDC* dc = CDC::FromHandle(s.dc());
        ASSERT_TRUE(list.Draw(dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
        ASSERT_TRUE(list.Draw(dc, 1, CPoint(cell, 0), ILD_TRANSPARENT));
        const std::vector<COLORREF> expected{kRed, kGreen, kBlue, kMagenta};
        EXPECT_EQ(quadrants(s, 0, 0, cell), expected) << cell;
        EXPECT_EQ(quadrants(s, cell, 0, cell), expected) << cell;
        EXPECT_EQ(s.Bounds(kMagenta).right, 2 * cell) << "nothing outside the cells";
        DestroyIcon(big);
        DestroyIcon(small);
    }
}

TEST(ImageLists, BackgroundColourFillsTheMaskedAreaOfNormalDrawing) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_MASK, 2, 2));
    HICON icon = quadIcon("icotool-quad-8bpp.ico", 16);
    ASSERT_EQ(list.Add(icon), 0);
    MemorySurface s(16, 16, kMagenta);
    CDC* dc = CDC::FromHandle(s.dc());
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);
    ASSERT_TRUE(list.Draw(dc, 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(quadrants(s, 0, 0, 16)[3], kMagenta) << "CLR_NONE: through the mask";
    EXPECT_EQ(list.SetBkColor(RGB(0, 128, 128)), CLR_NONE);
    EXPECT_EQ(list.GetBkColor(), RGB(0, 128, 128));
    ASSERT_TRUE(list.Draw(dc, 0, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(quadrants(s, 0, 0, 16), (std::vector<COLORREF>{kRed, kGreen, kBlue, RGB(0, 128, 128)}));
    s.Fill(kMagenta);
    ASSERT_TRUE(list.Draw(dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(quadrants(s, 0, 0, 16)[3], kMagenta) << "ILD_TRANSPARENT ignores the background colour";
    EXPECT_FALSE(list.Draw(dc, 1, CPoint(0, 0), ILD_NORMAL)) << "no such image";
    DestroyIcon(icon);
}

TEST(ImageLists, ExtractedIconsBelongToTheCaller) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_MASK, 2, 2));
    HICON icon = quadIcon("icotool-quad-24bpp.ico", 32);
    ASSERT_EQ(list.Add(icon), 0);
    HICON extracted = list.ExtractIcon(0);
    ASSERT_NE(extracted, nullptr);
    EXPECT_NE(extracted, icon);
    DestroyIcon(icon);
    MemorySurface s(16, 16, kMagenta);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, extracted, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(quadrants(s, 0, 0, 16), (std::vector<COLORREF>{kRed, kGreen, kBlue, kMagenta}));
    EXPECT_TRUE(DestroyIcon(extracted));
    EXPECT_EQ(list.ExtractIcon(1), nullptr);
    HICON again = list.ExtractIcon(0);
    EXPECT_EQ(list.Replace(0, again), 0);
    DestroyIcon(again);
    EXPECT_EQ(list.Replace(5, nullptr), -1);
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

// A 1 x 1 opaque icon of one colour (with alpha when asked).
HICON colourIcon(std::uint32_t argb) {
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<std::uint32_t*>(bits) = argb;
    const WORD zero[1] = {0};
    HBITMAP mask = CreateBitmap(1, 1, 1, 1, zero);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

TEST(ImageLists, ColourDepthOfTheList) {
    struct Case {
        UINT depth;
        std::uint32_t colour; // 0xAARRGGBB
        COLORREF shown;       // on a red background
    };
    const Case cases[] = {
        {ILC_COLOR, 0x00F00A0A, kRed}, // the 16 standard colours
        {ILC_COLOR4, 0x00707070, RGB(128, 128, 128)},
        {ILC_COLOR24, 0x00F00A0A, RGB(240, 10, 10)}, // kept
        {ILC_COLOR16, 0x00F00A0A, RGB(247, 8, 8)},   // five bits a channel
        {ILC_COLOR32, 0x800000FF, RGB(127, 0, 128)}, // alpha kept and blended
        {ILC_COLOR24, 0x800000FF, RGB(0, 0, 128)},   // alpha flattened onto black
    };
    for (const Case& c : cases) {
        CImageList list;
        ASSERT_TRUE(list.Create(1, 1, ILC_MASK | c.depth, 1, 1));
        HICON icon = colourIcon(c.colour);
        ASSERT_EQ(list.Add(icon), 0);
        MemorySurface s(1, 1, kRed);
        list.Draw(CDC::FromHandle(s.dc()), 0, CPoint(0, 0), ILD_TRANSPARENT);
        EXPECT_EQ(s.At(0, 0), c.shown) << std::hex << c.depth << " " << c.colour;
        DestroyIcon(icon);
    }
}

TEST(ImageLists, WithoutAMaskImagesAreOpaque) {
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24, 1, 1));
    HICON icon = quadIcon("icotool-quad-8bpp.ico", 16);
    ASSERT_EQ(list.Add(icon), 0);
    MemorySurface s(16, 16, kMagenta);
    list.Draw(CDC::FromHandle(s.dc()), 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_NE(quadrants(s, 0, 0, 16)[3], kMagenta);
    DestroyIcon(icon);
    // A second Create replaces the first list.
    ASSERT_TRUE(list.Create(8, 8, ILC_MASK, 1, 1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

} // namespace
