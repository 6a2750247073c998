#include "gfx/Fill.h"
#include "gfx/Pattern.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

const std::map<std::uint32_t, char> kLegend = {{0, '.'}, {1, '#'}, {2, 'o'}};

TEST(Hatch, LayoutOfEveryStyle) {
    using Rows = std::array<std::uint8_t, 8>;
    EXPECT_EQ(hatchBits(0), (Rows{0xFF, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hatchBits(1), (Rows{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(hatchBits(2), (Rows{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}));
    EXPECT_EQ(hatchBits(3), (Rows{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}));
    EXPECT_EQ(hatchBits(4), (Rows{0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_EQ(hatchBits(5), (Rows{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}));
    EXPECT_FALSE(hatchBits(6));
    EXPECT_FALSE(hatchBits(-1));
    EXPECT_FALSE(Pattern::hatched(6, 1, 0));
}

TEST(Fill, SolidFillIsClippedAndRightBottomExclusive) {
    Bitmap b = surface(6, 4);
    fillRect(b, kNoClip, {-3, 1, 2, 9}, 1);
    fillRect(b, {4, 0, 6, 2}, {0, 0, 100, 100}, 2);
    fillRect(b, kNoClip, {INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX}, 2);
    EXPECT_EQ(picture(b, kLegend), (std::vector<std::string>{"....oo", "##..oo", "##....", "##...."}));
}

TEST(Fill, HatchedFillFromTheBrushOrigin) {
    Bitmap b = surface(10, 10);
    fillPattern(b, kNoClip, {0, 0, 10, 10},
                *Pattern::hatched(static_cast<int>(HatchStyle::ForwardDiagonal), 1, 2), {2, 0});
    EXPECT_EQ(
        picture(b, kLegend),
        (std::vector<std::string>{"oo#ooooooo", "ooo#oooooo", "oooo#ooooo", "ooooo#oooo", "oooooo#ooo",
                                  "ooooooo#oo", "#ooooooo#o", "o#ooooooo#", "oo#ooooooo", "ooo#oooooo"}));
}

TEST(Fill, FramesDrawEachPixelOnce) {
    struct Case {
        IntRect rect;
        int w, h;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{1, 1, 5, 4}, 1, 1, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {{0, 0, 6, 5}, 2, 1, {"######", "##..##", "##..##", "##..##", "######"}},
        {{1, 0, 4, 5}, 1, 2, {".###..", ".###..", ".#.#..", ".###..", ".###.."}},
        {{1, 1, 2, 4}, 1, 1, {"......", ".#....", ".#....", ".#....", "......"}},
        {{2, 2, 2, 4}, 1, 1, {"......", "......", "......", "......", "......"}},
        {{-5, -5, 3, 3}, 1, 1, {"..#...", "..#...", "###...", "......", "......"}},
        {{0, 0, 6, 5}, 0, 1, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Bitmap b = surface(6, 5);
        frameRect(b, kNoClip, c.rect, Pattern::solid(1), {}, c.w, c.h);
        EXPECT_EQ(picture(b, kLegend), c.expected);
        // The bands never overlap.
        const auto bands = frameBands(c.rect, c.w, c.h);
        for (std::size_t i = 0; i < bands.size(); ++i)
            for (std::size_t j = i + 1; j < bands.size(); ++j)
                EXPECT_TRUE(bands[i].intersected(bands[j]).empty());
    }
}

TEST(Fill, HugeFrameStaysInsideTheIntRange) {
    Bitmap b = surface(3, 3);
    frameRect(b, kNoClip, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Pattern::solid(1), {}, INT_MAX, INT_MAX);
    EXPECT_EQ(picture(b, kLegend), (std::vector<std::string>{"###", "###", "###"}));
}

} // namespace
