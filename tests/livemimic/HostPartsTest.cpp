// The host's own arithmetic: X pixel formats, the zoomed and scrolled pieces of the mimic, the area
// averaging of a zoom out, the double click that X does not report, and the message for a display
// that is not there.
#include "AreaAverage.h"
#include "InputMapping.h"
#include "PixelFormat.h"
#include "ScopedEnvironment.h"
#include "ViewGeometry.h"
#include "XWindow.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace livemimic {
namespace {

TEST(PixelFormat, PlacesEachChannelInItsMask) {
    struct Case {
        unsigned long red, green, blue;
        std::uint32_t rgb, expected;
    };
    const Case cases[] = {
        {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x123456}, // the usual 24-bit layout
        {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x563412}, // blue and red swapped
        {0xF800, 0x07E0, 0x001F, 0xFFFFFF, 0xFFFF},         // 5-6-5: the top bits of each channel
        {0xF800, 0x07E0, 0x001F, 0x808080, 0x8410},
        {0x3FF00000, 0x000FFC00, 0x000003FF, 0xFF0080, 0x3FC00200}, // 10 bits each: at the top of each
    };
    for (const Case& c : cases) {
        const PixelFormat format(c.red, c.green, c.blue);
        ASSERT_TRUE(format.valid());
        EXPECT_EQ(format.fromRgb(c.rgb), c.expected) << std::hex << c.red << " " << c.rgb;
        std::uint32_t out = 0;
        format.convertRow(std::span(&c.rgb, 1), std::span(&out, 1));
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_FALSE(PixelFormat(0, 0x00FF00, 0x0000FF).valid());
    EXPECT_FALSE(PixelFormat(0xF0F000, 0x000F00, 0x0000FF).valid()); // not one run of bits
    EXPECT_FALSE(PixelFormat(0xFF0000, 0xFF0000, 0x0000FF).valid()); // shared bits
}

TEST(PixelFormat, IndexedRowsGoThroughThePalette) {
    std::array<std::uint32_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<std::uint32_t>(i * 0x010101);
    const PixelFormat format(0x0000FF, 0x00FF00, 0xFF0000);
    const IndexTable table = format.indexTable(palette);
    const std::uint8_t indices[] = {0, 7, 255};
    std::uint32_t out[3] = {};
    PixelFormat::convertIndexedRow(indices, table, out);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0x070707u);
    EXPECT_EQ(out[2], 0xFFFFFFu);
}

// At every zoom level a piece covers the area asked for, stays inside the mimic, and maps window to
// mimic pixels exactly: the pieces of a partial repaint are pieces of the full one.
TEST(ViewGeometry, PiecesAreWholePixelsOfTheMimicAtEveryZoom) {
    std::mt19937 random(7);
    for (int level = 0; level < static_cast<int>(kZoomLevels.size()); ++level) {
        ViewGeometry geometry(CSize(960, 600), CSize(700, 500));
        geometry.setZoomLevel(level);
        const ZoomLevel z = geometry.zoom();
        const CSize extent = geometry.windowExtent();
        ASSERT_EQ(extent.cx * z.num, geometry.mimicSize().cx * z.den) << level;
        for (int i = 0; i < 200; ++i) {
            geometry.setScroll(CPoint(static_cast<int>(random() % 800), static_cast<int>(random() % 800)));
            const int left = static_cast<int>(random() % 700);
            const int top = static_cast<int>(random() % 500);
            const CRect asked(left, top, left + 1 + static_cast<int>(random() % 200),
                              top + 1 + static_cast<int>(random() % 200));
            const Piece piece = geometry.pieceFor(asked);
            const CPoint scroll = geometry.scroll();
            CRect shown = asked;
            shown.OffsetRect(scroll.x, scroll.y);
            shown &= CRect(CPoint(0, 0), extent);
            if (shown.IsRectEmpty()) {
                EXPECT_TRUE(piece.window.IsRectEmpty());
                continue;
            }
            CRect covered = piece.window;
            covered.OffsetRect(scroll.x, scroll.y);
            CRect both = covered;
            both &= shown;
            EXPECT_EQ(both, shown) << "level " << level;
            EXPECT_EQ(piece.mimic.left * z.den, covered.left * z.num);
            EXPECT_EQ(piece.mimic.top * z.den, covered.top * z.num);
            EXPECT_EQ(piece.mimic.right * z.den, covered.right * z.num);
            EXPECT_EQ(piece.mimic.bottom * z.den, covered.bottom * z.num);
            EXPECT_GE(piece.mimic.left, 0);
            EXPECT_GE(piece.mimic.top, 0);
            EXPECT_LE(piece.mimic.right, geometry.mimicSize().cx);
            EXPECT_LE(piece.mimic.bottom, geometry.mimicSize().cy);
        }
    }
}

TEST(ViewGeometry, ScrollStaysInRangeAndZoomKeepsTheTopLeftMimicPoint) {
    ViewGeometry geometry(CSize(950, 590), CSize(400, 300)); // grows to 960 x 600
    EXPECT_EQ(geometry.mimicSize(), CSize(960, 600));
    EXPECT_TRUE(geometry.setScroll(CPoint(5000, -20)));
    EXPECT_EQ(geometry.scroll(), CPoint(560, 0));
    EXPECT_FALSE(geometry.setScroll(CPoint(9999, -1)));

    geometry.setScroll(CPoint(200, 100));
    const CPoint topLeft = geometry.mimicPoint(CPoint(0, 0));
    EXPECT_EQ(topLeft, CPoint(200, 100));
    EXPECT_TRUE(geometry.setZoomLevel(kNormalZoom + 3)); // 1/2: two window pixels a mimic unit
    EXPECT_EQ(geometry.mimicPoint(CPoint(0, 0)), topLeft);
    EXPECT_EQ(geometry.windowOf(CRect(200, 100, 201, 101)), CRect(0, 0, 2, 2));
    // Zoomed out beyond the mimic's size nothing is left to scroll.
    geometry.setZoomLevel(0);
    EXPECT_EQ(geometry.maxScroll(), CPoint(80, 0));
}

TEST(ViewGeometry, ZoomKeepsTheMimicPointUnderThePointer) {
    ViewGeometry geometry(CSize(960, 600), CSize(400, 300));
    geometry.setScroll(CPoint(100, 40));
    const CPoint pointer(250, 120);
    const CPoint under = geometry.mimicPoint(pointer);
    for (const int level : {kNormalZoom + 1, kNormalZoom + 3, kNormalZoom - 1, kNormalZoom}) {
        ASSERT_TRUE(geometry.setZoomLevel(level, pointer));
        const CPoint now = geometry.mimicPoint(pointer);
        // Within one window pixel's worth of mimic units.
        EXPECT_LE(std::abs(now.x - under.x), 2) << level;
        EXPECT_LE(std::abs(now.y - under.y), 2) << level;
    }
}

// A one-pixel black line on white, scaled to 5/8: every target pixel it crosses turns grey in
// proportion to the part of it the line covers, none stays white by falling between pixels, and the
// white around it stays white.
TEST(AreaAverage, ThinLinesTurnGreyInsteadOfGettingLost) {
    constexpr int kWide = 16, kHigh = 8, kTargetWide = 10, kTargetHigh = 5;
    for (int column = 0; column < kWide; ++column) {
        std::vector<std::uint32_t> source(kWide * kHigh, 0x00FFFFFF);
        for (int y = 0; y < kHigh; ++y)
            source[static_cast<std::size_t>(y * kWide + column)] = 0;
        std::vector<std::uint32_t> target(kTargetWide * kTargetHigh, 0x12345678);
        averageDown({source.data(), kWide, kHigh, kWide},
                    {target.data(), kTargetWide, kTargetHigh, kTargetWide});
        int touched = 0;
        long darkness = 0;
        for (int x = 0; x < kTargetWide; ++x) {
            const std::uint32_t pixel = target[static_cast<std::size_t>(2 * kTargetWide + x)];
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey";
            touched += (pixel & 0xFF) < 0xFF ? 1 : 0;
            darkness += 0xFF - static_cast<long>(pixel & 0xFF);
        }
        EXPECT_GE(touched, 1) << column;
        EXPECT_LE(touched, 2) << column;
        // The line's share of the row: one source column of sixteen, 255 * 10 / 16 in all.
        EXPECT_NEAR(darkness, 255 * kTargetWide / kWide, 2) << column;
    }
    // Equal sizes copy.
    std::vector<std::uint32_t> same{1, 2, 3, 4}, out(4);
    averageDown({same.data(), 2, 2, 2}, {out.data(), 2, 2, 2});
    EXPECT_EQ(out, same);
}

TEST(XWindow, AMissingDisplayIsNamedByItsValue) {
    std::string error;
    {
        ScopedEnvironment unset("DISPLAY", std::nullopt);
        EXPECT_FALSE(XWindow::open("", 100, 100, "t", error));
        EXPECT_EQ(error, "no X display: DISPLAY is not set (give one with --display NAME)");
    }
    ScopedEnvironment none("DISPLAY", ":65535");
    EXPECT_FALSE(XWindow::open("", 100, 100, "t", error));
    EXPECT_NE(error.find("cannot open the X display \":65535\" (from DISPLAY)"), std::string::npos) << error;
}

TEST(DoubleClickDetector, SecondPressOfTheSameButtonSoonAndNearby) {
    struct Case {
        const char* what;
        int button;
        std::uint32_t time;
        int x, y;
        bool expected;
    };
    // Each second press follows a first press of button 1 at time 1000, point (10, 10).
    const Case cases[] = {
        {"same place, in time", 1, 1400, 10, 10, true}, {"four pixels away", 1, 1500, 14, 6, true},
        {"five pixels away", 1, 1100, 15, 10, false},   {"too late", 1, 1501, 10, 10, false},
        {"another button", 3, 1100, 10, 10, false},
    };
    for (const Case& c : cases) {
        DoubleClickDetector clicks(500);
        ASSERT_FALSE(clicks.press(1, 1000, 10, 10));
        EXPECT_EQ(clicks.press(c.button, c.time, c.x, c.y), c.expected) << c.what;
    }
    // The press after a double click starts a new one; server times wrap.
    DoubleClickDetector clicks(500);
    EXPECT_FALSE(clicks.press(1, 0xFFFFFF00u, 0, 0));
    EXPECT_TRUE(clicks.press(1, 0x00000010u, 0, 0));
    EXPECT_FALSE(clicks.press(1, 0x00000020u, 0, 0));
}

} // namespace
} // namespace livemimic
