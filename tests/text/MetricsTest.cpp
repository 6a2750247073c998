#include "TextFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using text::Font;

class Metrics : public TextTest {};

// Character heights (negative) are the em size; cell heights (positive) are ascent + descent exactly.
TEST_F(Metrics, HeightsFollowTheLogicalFontRule) {
    for (int h : {-8, -11, -13, -16, -24, -72}) {
        const auto& m = font("MS Sans Serif", h).metrics();
        EXPECT_EQ(font("MS Sans Serif", h).pixelsPerEm(), -h) << h;
        EXPECT_EQ(m.height, m.ascent + m.descent) << h;
        EXPECT_EQ(m.internalLeading, m.height + h) << h;
        EXPECT_GT(m.ascent, m.descent) << h;
    }
    for (int h : {9, 12, 16, 33}) {
        const auto& m = font("MS Sans Serif", h).metrics();
        EXPECT_EQ(m.height, h) << h;
        EXPECT_EQ(m.height, m.ascent + m.descent) << h;
        EXPECT_LE(font("MS Sans Serif", h).pixelsPerEm(), h) << h;
    }
}

TEST_F(Metrics, EightPointSansIsPlausible) {
    const auto& m = font("MS Sans Serif", -11).metrics();
    EXPECT_GE(m.height, 12);
    EXPECT_LE(m.height, 15);
    EXPECT_GE(m.aveCharWidth, 4);
    EXPECT_LE(m.aveCharWidth, 8);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    EXPECT_GE(m.externalLeading, 0);
}

TEST_F(Metrics, SizesOutOfRangeAreClamped) {
    struct Case {
        int asked;
        int height; // expected cell height, or 0 to check the em size instead
        int ppem;
    };
    const Case cases[] = {
        {0, text::kDefaultCellHeight, 0}, {5000, text::kMaxPixels, 0},    {INT_MAX, text::kMaxPixels, 0},
        {-5000, 0, text::kMaxPixels},     {INT_MIN, 0, text::kMaxPixels}, {-1, 0, 1},
    };
    for (const Case& c : cases) {
        Font& f = font("Arial", c.asked);
        if (c.height != 0) {
            EXPECT_EQ(f.metrics().height, c.height) << c.asked;
        } else {
            EXPECT_EQ(f.pixelsPerEm(), c.ppem) << c.asked;
        }
        EXPECT_EQ(f.measure("Ag").cy, f.metrics().height) << c.asked;
        EXPECT_EQ(f.layout("Ag").glyphs.size(), 2u) << c.asked;
    }
    EXPECT_EQ(&font("Arial", INT_MIN), &font("Arial", -text::kMaxPixels));
}

TEST_F(Metrics, ExtentIsTheSumOfAdvancesWithoutKerning) {
    Font& f = font("Arial", -13);
    EXPECT_EQ(f.measure(""), (text::TextExtent{0, f.metrics().height}));
    EXPECT_LT(width(f, "1"), width(f, "12"));
    EXPECT_LT(width(f, "12"), width(f, "123"));
    // Pairs a kerning table would pull together measure as their parts.
    for (const char* pair : {"AV", "To", "LT", "Yo", "-1"}) {
        const std::string s(pair);
        EXPECT_EQ(width(f, s), width(f, s.substr(0, 1)) + width(f, s.substr(1))) << s;
    }
    EXPECT_EQ(f.measure("-12.5 \xB0"
                        "C")
                  .cy,
              f.metrics().height);
}

} // namespace
