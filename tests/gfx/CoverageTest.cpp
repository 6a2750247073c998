#include "gfx/Coverage.h"

#include "Picture.h"

#include "gfx/Blend.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

// A 3x2 glyph, rows padded to a stride of 4.
const std::uint8_t kGlyph[] = {0, 127, 128, 99, 255, 64, 191, 99};
const CoverageMask kMask{kGlyph, 3, 2, 4};

TEST(Coverage, BlendsLinearlyOnColours) {
    Bitmap b = surface(3, 2, 0x00FFFFFF);
    EXPECT_TRUE(blendCoverage(b, kNoClip, {0, 0}, kMask, 0x00000000));
    const std::uint32_t expected[] = {0xFFFFFF, 0x808080, 0x7F7F7F, 0x000000, 0xBFBFBF, 0x404040};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.pixel(i % 3, i / 3), expected[i]) << i;
}

TEST(Coverage, ThresholdOnPaletteSurfaces) {
    Bitmap b = surface(3, 2, 0, PixelFormat::Indexed8);
    EXPECT_TRUE(blendCoverage(b, kNoClip, {0, 0}, kMask, 7));
    EXPECT_EQ(picture(b, {{0, '.'}, {7, '#'}}), (std::vector<std::string>{"..#", "#.#"}));
}

TEST(Coverage, ClippedAtEveryEdge) {
    struct Case {
        IntPoint pos;
        IntRect clip;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{-2, 0}, kNoClip, {"#...", "#..."}},      {{2, -1}, kNoClip, {"..#.", "...."}},
        {{0, 0}, {0, 0, 2, 4}, {"....", "#..."}},  {{INT_MAX, INT_MAX}, kNoClip, {"....", "...."}},
        {{INT_MIN, 0}, kNoClip, {"....", "...."}},
    };
    for (const Case& c : cases) {
        Bitmap b = surface(4, 2, 0, PixelFormat::Indexed8);
        EXPECT_TRUE(blendCoverage(b, c.clip, c.pos, kMask, 7));
        EXPECT_EQ(picture(b, {{0, '.'}, {7, '#'}}), c.expected) << c.pos.x << "," << c.pos.y;
    }
}

TEST(Coverage, RefusesMasksLargerThanTheirValues) {
    Bitmap b = surface(4, 4, 0, PixelFormat::Indexed8);
    const CoverageMask bad[] = {
        {kGlyph, 3, 3, 4}, {kGlyph, 5, 1, 4}, {kGlyph, -1, 1, 4}, {kGlyph, 3, INT_MAX, 4}, {kGlyph, 4, 2, 5}};
    for (const CoverageMask& m : bad)
        EXPECT_FALSE(blendCoverage(b, kNoClip, {0, 0}, m, 7)) << m.width << "x" << m.height;
    EXPECT_TRUE(blendCoverage(b, kNoClip, {0, 0}, {{}, 0, 0, 0}, 7));
    EXPECT_EQ(b.pixel(0, 0), 0u);
}

TEST(Coverage, TheBlendOfAllChannelsAtOnceIsTheBlendOfEach) {
    // Every weight with every pair of channel values, in each channel (the others holding other
    // values, so that a carry between lanes would show).
    for (std::uint32_t w = 0; w < 256; ++w)
        for (std::uint32_t f = 0; f < 256; ++f)
            for (std::uint32_t b = 0; b < 256; ++b) {
                const std::uint32_t fore = (f << 16) | (b << 8) | (255 - f);
                const std::uint32_t back = (b << 16) | (255 - f) << 8 | f;
                ASSERT_EQ(blendRgbLanes(fore, back, w), blendRgb(fore, back, w)) << f << " " << b << " " << w;
            }
}

TEST(Coverage, RowWiseBlendMatchesThePixelByPixelTwin) {
    // Seeded random masks (every coverage value, strides with padding) at random places on both
    // formats, clipped at random: the same pixels as the simple form.
    std::mt19937 random(11);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        const PixelFormat format = round % 2 ? PixelFormat::Rgb32 : PixelFormat::Indexed8;
        CoverageMask mask;
        mask.width = pick(20);
        mask.height = pick(12);
        mask.stride = mask.width + pick(4);
        std::vector<std::uint8_t> values(static_cast<std::size_t>(mask.stride) * mask.height);
        for (std::uint8_t& v : values)
            v = static_cast<std::uint8_t>(pick(4) == 0 ? 255 * pick(2) : pick(256));
        mask.values = values;
        Bitmap fast(24, 16, format), simple(24, 16, format);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const auto v =
                    static_cast<std::uint32_t>(random()) & (format == PixelFormat::Rgb32 ? 0xFFFFFFu : 0xFFu);
                fast.setPixel(x, y, v);
                simple.setPixel(x, y, v);
            }
        const IntPoint pos{pick(30) - 8, pick(22) - 6};
        const IntRect clip = pick(3) ? kNoClip : IntRect{pick(12), pick(8), 12 + pick(12), 8 + pick(8)};
        const auto color = static_cast<std::uint32_t>(random());
        ASSERT_TRUE(blendCoverage(fast, clip, pos, mask, color));
        ASSERT_TRUE(blendCoverageSimple(simple, clip, pos, mask, color));
        ASSERT_TRUE(fast.bytes().size() == simple.bytes().size() &&
                    std::equal(fast.bytes().begin(), fast.bytes().end(), simple.bytes().begin()))
            << "round " << round;
    }
}

} // namespace
