#include "gfx/Rectangle.h"
#include "gfx/Fill.h"

#include "Picture.h"

#include <gtest/gtest.h>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

const std::map<std::uint32_t, char> kLegend = {{0, '.'}, {1, '#'}, {2, 'o'}};

// Interior filled first, then the outline, as a Rectangle call does.
std::vector<std::string> rectangle(const IntRect& rect, LinePen pen, int w = 8, int h = 6) {
    Bitmap b = surface(w, h);
    pen.color = 1;
    fillRect(b, kNoClip, rectangleInterior(rect, pen), 2);
    LineStyleState style;
    drawRectangleOutline(b, kNoClip, rect, pen, {}, style);
    return picture(b, kLegend);
}

TEST(Rectangle, OutlineInsideTheBoundsAndInteriorInsideTheOutline) {
    struct Case {
        IntRect rect;
        LinePen pen;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{1, 1, 6, 5}, {}, {"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}},
        {{0, 0, 7, 6},
         {PenStyle::Solid, 2},
         {"#######.", "#######.", "##ooo##.", "##ooo##.", "#######.", "#######."}},
        {{1, 1, 6, 5},
         {PenStyle::Null},
         {"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"}},
        {{2, 1, 3, 5}, {}, {"........", "..#.....", "..#.....", "..#.....", "..#.....", "........"}},
        {{1, 2, 6, 3}, {}, {"........", "........", ".#####..", "........", "........", "........"}},
        {{1, 1, 3, 3},
         {PenStyle::Solid, 3},
         {"........", ".##.....", ".##.....", "........", "........", "........"}},
        {{5, 5, 1, 1}, {}, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rectangle(c.rect, c.pen), c.expected) << c.rect.left << "," << c.rect.top;
}

TEST(Rectangle, DottedOutlineRunsOnAroundTheCorners) {
    EXPECT_EQ(
        rectangle({0, 0, 8, 6}, {PenStyle::Dot}),
        (std::vector<std::string>{"###...##", ".oooooo#", ".oooooo.", ".oooooo.", "#oooooo.", "##...###"}));
}

TEST(Rectangle, OutlineIsClipped) {
    Bitmap b = surface(4, 4);
    LineStyleState style;
    drawRectangleOutline(b, {0, 0, 4, 2}, {-2, -2, 3, 3}, {PenStyle::Solid, 1, 1}, {}, style);
    drawRectangleOutline(b, kNoClip, {-(1 << 30), 3, 1 << 30, 1 << 30}, {PenStyle::Solid, 2, 1}, {}, style);
    EXPECT_EQ(picture(b, kLegend), (std::vector<std::string>{"..#.", "..#.", "....", "####"}));
}

} // namespace
