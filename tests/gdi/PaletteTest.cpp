// Logical palettes, and the 256-colour palette display: static colours, realisation, identity
// palettes and colour matching.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/Display.h>
#include <platform/Gdi.h>
#include <platform/GdiObjects.h>

#include <vector>

namespace {

std::vector<std::uint8_t> logPalette(const std::vector<PALETTEENTRY>& entries) {
    std::vector<std::uint8_t> bytes(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(bytes.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        lp->palPalEntry[i] = entries[i];
    return bytes;
}

HPALETTE makePalette(const std::vector<PALETTEENTRY>& entries) {
    auto bytes = logPalette(entries);
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(bytes.data()));
}

COLORREF colourOf(const PALETTEENTRY& e) {
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

TEST(LogicalPalettes, EntriesNearestIndexAndResize) {
    CPalette palette;
    auto bytes = logPalette({{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 0, 200, 0}, {200, 0, 0, 0}});
    ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(bytes.data())));
    EXPECT_EQ(palette.GetEntryCount(), 4);
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(255, 10, 10)), 1u) << "the first of equal entries";
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 0, 150)), 2u);
    PALETTEENTRY e[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    EXPECT_EQ(palette.SetPaletteEntries(3, 2, e), 1u) << "clipped to the palette";
    EXPECT_EQ(palette.SetPaletteEntries(4, 1, e), 0u);
    PALETTEENTRY back[4]{};
    EXPECT_EQ(palette.GetPaletteEntries(0, 10, back), 4u);
    EXPECT_EQ(colourOf(back[3]), RGB(1, 2, 3));
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 4u) << "no buffer: the entry count";
    EXPECT_TRUE(palette.ResizePalette(6));
    EXPECT_EQ(palette.GetEntryCount(), 6);
    EXPECT_EQ(palette.GetPaletteEntries(5, 1, back), 1u);
    EXPECT_EQ(colourOf(back[0]), RGB(0, 0, 0)) << "new entries are black";
    EXPECT_TRUE(palette.ResizePalette(2));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    EXPECT_FALSE(palette.ResizePalette(0));
    EXPECT_FALSE(ResizePalette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 30));
}

TEST(TrueColourDisplay, HasNoPalette) {
    ASSERT_EQ(PlatformGetDisplayMode(), PLATFORM_DISPLAY_TRUECOLOR);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, nullptr), 0u);
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_NOSTATIC), SYSPAL_ERROR);
    // Palette indices still name the selected palette's colours.
    HPALETTE pal = makePalette({{10, 20, 30, 0}, {40, 50, 60, 0}});
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen), 0u);
    EXPECT_EQ(GetNearestColor(screen, PALETTEINDEX(1)), RGB(40, 50, 60));
    SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    DeleteObject(pal);
}

class PaletteDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256));
        screen = GetDC(nullptr);
    }
    void TearDown() override {
        ReleaseDC(nullptr, screen);
        PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR);
    }
    std::vector<PALETTEENTRY> SystemEntries() {
        std::vector<PALETTEENTRY> entries(256);
        EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries.data()), 256u);
        return entries;
    }
    HDC screen = nullptr;
};

TEST_F(PaletteDisplay, CapabilitiesAndStaticColours) {
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 20);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    const std::vector<PALETTEENTRY> entries = SystemEntries();
    const COLORREF expected[20] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(colourOf(entries[static_cast<std::size_t>(i < 10 ? i : 236 + i)]), expected[i]) << i;
    HBITMAP compatible = CreateCompatibleBitmap(screen, 2, 2);
    BITMAP bm{};
    GetObject(compatible, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    DeleteObject(compatible);
}

TEST_F(PaletteDisplay, ExplicitColoursShowAsTheNearestStaticColour) {
    MemorySurface s(3, 1);
    struct Case {
        COLORREF asked;
        COLORREF shown;
    };
    for (const Case c : {Case{RGB(250, 5, 5), RGB(255, 0, 0)}, Case{RGB(130, 128, 126), RGB(128, 128, 128)},
                         Case{0xFFCDCD, RGB(166, 202, 240)}, Case{RGB(10, 10, 10), RGB(0, 0, 0)}}) {
        EXPECT_EQ(SetPixel(s.dc(), 0, 0, c.asked), c.shown);
        EXPECT_EQ(GetPixel(s.dc(), 0, 0), c.shown);
        EXPECT_EQ(GetNearestColor(s.dc(), c.asked), c.shown);
    }
}

TEST_F(PaletteDisplay, RealisationPlacesCollapsesAndHonoursNoCollapse) {
    const PALETTEENTRY red{255, 0, 0, 0};
    const PALETTEENTRY odd{1, 2, 3, 0};
    HPALETTE pal = makePalette({red, odd, {255, 0, 0, PC_NOCOLLAPSE}, odd});
    HPALETTE old = SelectPalette(screen, pal, FALSE);
    EXPECT_EQ(RealizePalette(screen), 2u) << "the odd colour and the no-collapse red take free entries";
    const std::vector<PALETTEENTRY> entries = SystemEntries();
    EXPECT_EQ(colourOf(entries[10]), RGB(1, 2, 3));
    EXPECT_EQ(colourOf(entries[11]), RGB(255, 0, 0));
    MemorySurface s(4, 1);
    SelectPalette(s.dc(), pal, FALSE);
    for (int i = 0; i < 4; ++i)
        SetPixel(s.dc(), i, 0, PALETTEINDEX(static_cast<WORD>(i)));
    EXPECT_EQ(s.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(s.At(3, 0), RGB(1, 2, 3)) << "a repeated colour collapses onto the first";
    SelectPalette(s.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectPalette(screen, old, FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteDisplay, IdentityPaletteCopiesIndices) {
    // The picture holder's steps: realise the picture's colours on a fresh system palette, read the
    // system palette back as a palette with no-collapse entries between the statics, realise that.
    HPALETTE picture = makePalette({{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}});
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_NOSTATIC), SYSPAL_STATIC);
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_STATIC), SYSPAL_NOSTATIC);
    HPALETTE old = SelectPalette(screen, picture, FALSE);
    RealizePalette(screen);
    SelectPalette(screen, old, FALSE);
    std::vector<PALETTEENTRY> identity = SystemEntries();
    for (int i = 0; i < 256; ++i)
        identity[static_cast<std::size_t>(i)].peFlags = (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE;
    ASSERT_TRUE(ResizePalette(picture, 256));
    ASSERT_EQ(SetPaletteEntries(picture, 0, 256, identity.data()), 256u);

    MemorySurface s(6, 1);
    SelectPalette(s.dc(), picture, FALSE);
    RealizePalette(s.dc());
    const std::vector<PALETTEENTRY> system = SystemEntries();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(colourOf(system[static_cast<std::size_t>(i)]),
                  colourOf(identity[static_cast<std::size_t>(i)]))
            << i;

    // An 8-bit DIB with the identity drawing header (palette index i for pixel value i).
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 2);
    auto& h = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 6, 1, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    auto* table = reinterpret_cast<WORD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (WORD i = 0; i < 256; ++i)
        table[i] = i;
    const std::uint8_t pixels[8] = {10, 11, 12, 0, 249, 200};
    ASSERT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 6, 1, 0, 0, 0, 1, pixels,
                                reinterpret_cast<BITMAPINFO*>(info.data()), DIB_PAL_COLORS),
              1);
    EXPECT_EQ(s.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(s.At(1, 0), RGB(40, 50, 60));
    EXPECT_EQ(s.At(2, 0), RGB(70, 80, 90));
    EXPECT_EQ(s.At(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(s.At(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(5, 0), colourOf(system[200])) << "an unused entry still shows its own index";

    // Image colours (DIB_RGB_COLORS) are matched against the selected palette.
    std::vector<std::uint8_t> rgbInfo(sizeof(BITMAPINFOHEADER) + 4);
    auto& rh = *reinterpret_cast<BITMAPINFOHEADER*>(rgbInfo.data());
    rh = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 8, BI_RGB, 0, 0, 0, 1, 0};
    rgbInfo[sizeof(BITMAPINFOHEADER) + 0] = 88; // blue
    rgbInfo[sizeof(BITMAPINFOHEADER) + 1] = 79; // green
    rgbInfo[sizeof(BITMAPINFOHEADER) + 2] = 71; // red
    const std::uint8_t zero[4] = {0};
    SetDIBitsToDevice(s.dc(), 0, 0, 1, 1, 0, 0, 0, 1, zero, reinterpret_cast<BITMAPINFO*>(rgbInfo.data()),
                      DIB_RGB_COLORS);
    EXPECT_EQ(s.At(0, 0), RGB(70, 80, 90));

    SelectPalette(s.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(picture);
}

TEST_F(PaletteDisplay, BlitsBetweenTrueColourAndPaletteSurfaces) {
    // A DIB section keeps 32-bit colours on any display; copied to a palette surface its colours are
    // matched to the default palette.
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    static_cast<std::uint32_t*>(bits)[0] = 0x00F00A0A; // a red
    static_cast<std::uint32_t*>(bits)[1] = 0x000000F5; // a blue
    HDC src = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(src, dib);
    MemorySurface s(2, 1);
    ASSERT_TRUE(BitBlt(s.dc(), 0, 0, 2, 1, src, 0, 0, SRCCOPY));
    EXPECT_EQ(s.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.At(1, 0), RGB(0, 0, 255));
    // And back: the palette surface's colours land as RGB in the DIB section.
    SetPixel(s.dc(), 0, 0, RGB(0, 128, 128));
    ASSERT_TRUE(BitBlt(src, 0, 0, 2, 1, s.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(static_cast<std::uint32_t*>(bits)[0], 0x00008080u);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(dib);
}

} // namespace
