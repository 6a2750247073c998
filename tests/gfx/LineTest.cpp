#include "gfx/Line.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

const std::map<std::uint32_t, char> kLegend = {{0, '.'}, {1, '#'}, {2, 'o'}};

std::vector<std::string> drawn(IntPoint from, IntPoint to, LinePen pen = {}, int w = 8, int h = 5) {
    Bitmap b = surface(w, h);
    pen.color = 1;
    LineStyleState style;
    drawLine(b, kNoClip, from, to, pen, {}, style);
    return picture(b, kLegend);
}

// Pixel k of a line, straight from the rule (no clipping, no incremental state).
IntPoint stepPixel(IntPoint from, IntPoint to, long long k) {
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
    const int sx = to.x < from.x ? -1 : 1, sy = to.y < from.y ? -1 : 1;
    if (dx >= dy)
        return {static_cast<int>(from.x + sx * k),
                static_cast<int>(from.y + sy * ((2 * k * dy + dx - 1) / (2 * dx)))};
    return {static_cast<int>(from.x + sx * ((2 * k * dx + dy - 1) / (2 * dy))),
            static_cast<int>(from.y + sy * k)};
}

long long stepCount(IntPoint from, IntPoint to) {
    return std::max(std::llabs(static_cast<long long>(to.x) - from.x),
                    std::llabs(static_cast<long long>(to.y) - from.y));
}

TEST(Line, EndPointIsNotDrawn) {
    struct Case {
        IntPoint from, to;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{1, 1}, {6, 1}, {"........", ".#####..", "........", "........", "........"}},
        {{6, 1}, {1, 1}, {"........", "..#####.", "........", "........", "........"}},
        {{2, 0}, {2, 4}, {"..#.....", "..#.....", "..#.....", "..#.....", "........"}},
        {{0, 0}, {4, 4}, {"#.......", ".#......", "..#.....", "...#....", "........"}},
        {{0, 0}, {4, 2}, {"##......", "..##....", "........", "........", "........"}},
        {{7, 4}, {1, 1}, {"........", "........", "..##....", "....##..", "......##"}},
        {{3, 3}, {3, 3}, {"........", "........", "........", "........", "........"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.from, c.to), c.expected)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

TEST(Line, JoinedSegmentsDrawEachJointOnce) {
    Bitmap b = surface(6, 6);
    LineStyleState style;
    const LinePen xorPen{PenStyle::Solid, 1, 1, 7}; // R2_XORPEN shows a pixel drawn twice
    const IntPoint path[] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        drawLine(b, kNoClip, path[i], path[i + 1], xorPen, {}, style);
    EXPECT_EQ(picture(b, kLegend),
              (std::vector<std::string>{"######", "#....#", "#....#", "#....#", "#....#", "######"}));
}

// Random lines reaching well outside a small surface, against the rule evaluated for every step with
// the surface's own bounds check doing the clipping.
TEST(Line, ClippedLinesMatchTheUnclippedWalk) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> coord(-40, 50);
    for (int i = 0; i < 500; ++i) {
        const IntPoint from{coord(rng), coord(rng)}, to{coord(rng), coord(rng)};
        const IntRect clip{2, 1, 9, 8};
        Bitmap actual = surface(10, 10), expected = surface(10, 10);
        LineStyleState style;
        drawLine(actual, clip, from, to, {PenStyle::Solid, 1, 1}, {}, style);
        for (long long k = 0; k < stepCount(from, to); ++k) {
            const IntPoint p = stepPixel(from, to, k);
            if (clip.contains(p.x, p.y))
                expected.setPixel(p.x, p.y, 1);
        }
        ASSERT_EQ(picture(actual, kLegend), picture(expected, kLegend))
            << from.x << "," << from.y << " -> " << to.x << "," << to.y;
    }
}

TEST(Line, HugeCoordinatesCostOnlyTheVisiblePart) {
    EXPECT_EQ(drawn({INT_MIN, 2}, {INT_MAX, 2}),
              (std::vector<std::string>{"........", "........", "########", "........", "........"}));
    EXPECT_EQ(drawn({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}),
              (std::vector<std::string>{"#.......", ".#......", "..#.....", "...#....", "....#..."}));
    EXPECT_EQ(drawn({3, INT_MAX}, {3, INT_MIN}),
              (std::vector<std::string>{"...#....", "...#....", "...#....", "...#....", "...#...."}));
    // A shallow line far off: pixels follow the rule at the visible steps.
    const IntPoint from{-1'000'000'000, -7}, to{1'000'000'000, 13};
    Bitmap b = surface(8, 5);
    LineStyleState style;
    drawLine(b, kNoClip, from, to, {PenStyle::Solid, 1, 1}, {}, style);
    for (int x = 0; x < 8; ++x) {
        const IntPoint p = stepPixel(from, to, 1'000'000'000LL + x);
        ASSERT_EQ(p.x, x);
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(b.pixel(x, y), y == p.y ? 1u : 0u);
    }
}

TEST(Line, CosmeticStyles) {
    struct Case {
        PenStyle style;
        const char* expected;
    };
    const Case cases[] = {
        {PenStyle::Solid, "##############################"},
        {PenStyle::Dash, "##################......######"},
        {PenStyle::Dot, "###...###...###...###...###..."},
        {PenStyle::DashDot, "#########......###......######"},
        {PenStyle::DashDotDot, "#########...###...###...######"},
        {PenStyle::Null, ".............................."},
        {PenStyle::InsideFrame, "##############################"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn({0, 0}, {30, 0}, {c.style}, 30, 1)[0], c.expected) << static_cast<int>(c.style);
}

TEST(Line, StyleRunsOnAcrossSegmentsAndClippedPixels) {
    Bitmap whole = surface(12, 1), joined = surface(12, 1);
    const LinePen dot{PenStyle::Dot, 1, 1};
    LineStyleState style;
    drawLine(whole, kNoClip, {0, 0}, {12, 0}, dot, {}, style);
    EXPECT_EQ(style.position, 0u);
    style = {};
    drawLine(joined, kNoClip, {0, 0}, {4, 0}, dot, {}, style);
    EXPECT_EQ(style.position, 4u);
    drawLine(joined, kNoClip, {4, 0}, {12, 0}, dot, {}, style);
    EXPECT_EQ(picture(joined, kLegend), picture(whole, kLegend));

    // Five steps fall left of the surface: the visible part starts five pixels into the cycle.
    Bitmap clipped = surface(10, 1);
    style = {};
    drawLine(clipped, kNoClip, {-5, 0}, {10, 0}, dot, {}, style);
    EXPECT_EQ(picture(clipped, kLegend)[0], ".###...###");
    EXPECT_EQ(style.position, 3u);
}

TEST(Line, OpaqueBackgroundFillsTheGaps) {
    Bitmap b = surface(10, 2);
    LineStyleState style;
    drawLine(b, kNoClip, {0, 0}, {10, 0}, {PenStyle::Dot, 1, 1}, {true, 2}, style);
    style = {};
    drawLine(b, kNoClip, {0, 1}, {10, 1}, {PenStyle::Dot, 1, 1}, {false, 2}, style);
    EXPECT_EQ(picture(b, kLegend), (std::vector<std::string>{"###ooo###o", "###...###."}));
}

TEST(Line, WidePensStampSquaresCentredOnEachPoint) {
    EXPECT_EQ(drawn({1, 2}, {6, 2}, {PenStyle::Solid, 2}),
              (std::vector<std::string>{"........", "######..", "######..", "........", "........"}));
    EXPECT_EQ(drawn({1, 2}, {6, 2}, {PenStyle::Dot, 3}),
              (std::vector<std::string>{"........", "#######.", "#######.", "#######.", "........"}));
    EXPECT_EQ(drawn({1, 1}, {4, 4}, {PenStyle::Solid, 2}),
              (std::vector<std::string>{"##......", "###.....", ".###....", "..##....", "........"}));
}

// Wide lines against stamping every square one by one, with an XOR mix that shows double draws.
TEST(Line, WideLinesMatchTheStampedSquares) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-15, 25);
    for (int i = 0; i < 400; ++i) {
        const IntPoint from{coord(rng), coord(rng)}, to{coord(rng), coord(rng)};
        const int width = 2 + static_cast<int>(rng() % 5);
        Bitmap actual = surface(10, 10);
        std::vector<std::vector<bool>> covered(10, std::vector<bool>(10, false));
        LineStyleState style;
        drawLine(actual, kNoClip, from, to, {PenStyle::Solid, width, 1, 7}, {}, style);
        for (long long k = 0; k < stepCount(from, to); ++k) {
            const IntPoint c = stepPixel(from, to, k);
            for (int y = c.y - width / 2; y < c.y - width / 2 + width; ++y)
                for (int x = c.x - width / 2; x < c.x - width / 2 + width; ++x)
                    if (x >= 0 && x < 10 && y >= 0 && y < 10)
                        covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
        }
        Bitmap expected = surface(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                expected.setPixel(x, y,
                                  covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] ? 1 : 0);
        ASSERT_EQ(picture(actual, kLegend), picture(expected, kLegend))
            << from.x << "," << from.y << " -> " << to.x << "," << to.y << " width " << width;
    }
}

TEST(Line, AbsurdPenWidthsStayBounded) {
    EXPECT_EQ(drawn({INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {PenStyle::Solid, INT_MAX})[0], "........");
    EXPECT_EQ(drawn({-10000, 2}, {-9999, 2}, {PenStyle::Solid, INT_MAX})[4], "########");
}

} // namespace
