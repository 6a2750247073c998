// Icons made from bitmaps, drawn through their masks or with alpha, and the stock logo.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/DC.h>
#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/Resources.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 2 x 2 icon: top row masked (left: black image = transparent, right: white image = inverting),
// bottom row opaque blue and green.
HICON quadIcon() {
    const WORD maskRows[2] = {0x00C0, 0x0000}; // bits 7 and 6 of the first byte: the top row
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskRows);
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<std::uint32_t*>(bits);
    px[0] = 0x000000;
    px[1] = 0xFFFFFF;
    px[2] = 0x0000FF;
    px[3] = 0x00FF00;
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

TEST(Icons, DrawnThroughTheMaskWithTheInvertingRule) {
    HICON icon = quadIcon();
    ASSERT_NE(icon, nullptr);
    MemorySurface s(2, 2, kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(s.At(0, 0), kRed) << "masked, black image: the screen shows";
    EXPECT_EQ(s.At(1, 0), RGB(0, 255, 255)) << "masked, white image: the screen inverted";
    EXPECT_EQ(s.At(0, 1), kBlue);
    EXPECT_EQ(s.At(1, 1), RGB(0, 255, 0));
    s.Fill(kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(s.At(0, 0), kRed);
    EXPECT_EQ(s.At(0, 1), kBlack);
    s.Fill(kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(s.At(1, 0), kWhite);
    EXPECT_FALSE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, 0));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(Icons, ScaledAndStandardSize) {
    HICON icon = quadIcon();
    MemorySurface s(40, 40, kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 4, 4, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(s.At(1, 3), kBlue) << "each pixel replicated 2 x 2";
    EXPECT_EQ(s.At(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(s.At(4, 4), kRed);
    s.Fill(kRed);
    CDC* dc = CDC::FromHandle(s.dc());
    ASSERT_TRUE(dc->DrawIcon(0, 0, icon)) << "DrawIcon uses the standard 32 x 32";
    EXPECT_EQ(s.At(31, 31), RGB(0, 255, 0));
    EXPECT_EQ(s.At(32, 31), kRed);
    DestroyIcon(icon);
}

TEST(Icons, InfoRoundTripAndCopies) {
    HICON icon = quadIcon();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 1u);
    BITMAP bm{};
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 2);
    ASSERT_TRUE(GetObject(info.hbmColor, sizeof bm, &bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HICON rebuilt = CreateIconIndirect(&info);
    EXPECT_TRUE(DeleteObject(info.hbmMask)) << "the caller owns the bitmaps";
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    HICON copy = CopyIcon(rebuilt);
    EXPECT_TRUE(DestroyIcon(rebuilt));
    MemorySurface s(2, 2, kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL))
        << "a copy outlives its original";
    EXPECT_EQ(s.At(0, 0), kRed);
    EXPECT_EQ(s.At(0, 1), kBlue);
    DestroyIcon(copy);
    DestroyIcon(icon);
}

TEST(Icons, AlphaIsBlended) {
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    static_cast<std::uint32_t*>(bits)[0] = 0x800000FF; // blue at alpha 128
    static_cast<std::uint32_t*>(bits)[1] = 0x00FFFFFF; // fully transparent
    const WORD maskRows[1] = {0};
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskRows);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    MemorySurface s(2, 1, kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(s.At(0, 0), RGB(127, 0, 128));
    EXPECT_EQ(s.At(1, 0), kRed);
    DestroyIcon(icon);
    DeleteObject(mask);
    DeleteObject(color);
}

TEST(Icons, StockLogoIsSharedAndStandardSized) {
    HICON logo = LoadIcon(nullptr, IDI_WINLOGO);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_WINLOGO), logo);
    EXPECT_TRUE(DestroyIcon(logo)) << "shared icons are left alone";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(logo, &info));
    BITMAP bm{};
    GetObject(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(bm.bmHeight, 32);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    MemorySurface s(32, 32, kRed);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, logo, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_LT(s.Count(kRed), 32 * 32) << "something of the logo shows";
    EXPECT_EQ(LoadIcon(nullptr, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(1234))), nullptr);
    EXPECT_STRNE(PlatformGetImageLoadProblem(), "");
}

TEST(Icons, FromAModulesIconGroups) {
    // Icon groups are the bytes of an icon file; this one holds a 16 and a 32 image.
    std::ifstream in(std::filesystem::path(DERODE_TESTDATA) / "icons" / "icotool-quad-8bpp.ico",
                     std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    const PLATFORM_RESOURCE table[] = {{RT_GROUP_ICON, 131, bytes.data(), static_cast<DWORD>(bytes.size())}};
    HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5150));
    ASSERT_TRUE(PlatformAttachResources(module, table, 1));
    HICON standard = LoadIcon(module, MAKEINTRESOURCE(131));
    ASSERT_NE(standard, nullptr) << PlatformGetImageLoadProblem();
    EXPECT_EQ(iconWidth(standard), 32);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(131)), standard) << "shared";
    HICON natural =
        static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(131), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    EXPECT_EQ(iconWidth(natural), 16) << "no size asked: the first image's";
    HICON sized =
        static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(131), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    EXPECT_EQ(iconWidth(sized), 32);
    MemorySurface s(32, 32);
    ASSERT_TRUE(DrawIconEx(s.dc(), 0, 0, sized, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(s.At(4, 4), kRed);
    EXPECT_EQ(s.At(28, 28), kWhite);
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(132)), nullptr);
    EXPECT_STRNE(PlatformGetImageLoadProblem(), "");
    DestroyIcon(natural);
    DestroyIcon(sized);
    PlatformDetachResources(module);
}

} // namespace
