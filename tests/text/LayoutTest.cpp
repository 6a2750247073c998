#include "TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using text::Font;
using text::TextRun;

class Layout : public TextTest {};

const std::string kValue = "-12.5 \xB0"
                           "C";

TEST_F(Layout, GlyphsFollowThePenFromTheCellTopLeft) {
    Font& f = font("MS Sans Serif", -11);
    const TextRun run = f.layout(kValue);
    ASSERT_EQ(run.glyphs.size(), kValue.size());
    int pen = 0;
    for (const auto& g : run.glyphs) {
        ASSERT_NE(g.glyph, nullptr);
        EXPECT_EQ(g.penX, pen);
        EXPECT_EQ(g.x, pen + g.glyph->left);
        EXPECT_EQ(g.y + g.glyph->top, f.metrics().ascent) << "mask top is measured from the baseline";
        pen += g.glyph->advance;
    }
    EXPECT_EQ(run.extent, (text::TextExtent{pen, f.metrics().height}));
    EXPECT_EQ(run.extent, f.measure(kValue));
}

// Ordinary letters keep their ink inside the cell: the reference point is the cell's top-left. The
// cell is rounded to whole pixels, so an antialiased edge may spill into one row or column outside.
TEST_F(Layout, InkStaysInsideTheCell) {
    for (int h : {-11, -16, 20, -40}) {
        Font& f = font("Arial", h);
        const TextRun run = f.layout("Hgjy|0");
        for (const auto& g : run.glyphs) {
            EXPECT_GE(g.y, -1) << h;
            EXPECT_LE(g.y + g.glyph->height, f.metrics().height + 1) << h;
            EXPECT_GE(g.x, -1) << h;
        }
    }
}

TEST_F(Layout, VisibleGlyphsHaveCoverageAndBlanksOnlyAdvance) {
    Font& f = font("MS Sans Serif", -11);
    for (char c : std::string("-12.5C\xB0Wg")) {
        const text::Glyph& g = f.glyphForByte(static_cast<unsigned char>(c));
        ASSERT_FALSE(g.empty()) << c;
        ASSERT_EQ(g.coverage.size(), static_cast<std::size_t>(g.width * g.height));
        EXPECT_GT(*std::max_element(g.coverage.begin(), g.coverage.end()), 128) << c;
        EXPECT_GT(g.advance, 0) << c;
    }
    const text::Glyph& space = f.glyphForByte(' ');
    EXPECT_TRUE(space.empty());
    EXPECT_GT(space.advance, 0);
}

TEST_F(Layout, BytesWithoutGlyphsShareTheMissingGlyph) {
    Font& f = font("Arial", -16);
    const TextRun run = f.layout(std::string("\x01\x81\x1F", 3));
    ASSERT_EQ(run.glyphs.size(), 3u);
    EXPECT_EQ(run.glyphs[0].glyph, run.glyphs[1].glyph);
    EXPECT_EQ(run.glyphs[1].glyph, run.glyphs[2].glyph);
    EXPECT_GT(run.glyphs[0].glyph->advance, 0);
    EXPECT_NE(run.glyphs[0].glyph, &f.glyphForByte('A'));
}

TEST_F(Layout, EmptyTextAndEmbeddedNul) {
    Font& f = font("Arial", -13);
    const TextRun empty = f.layout("");
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_EQ(empty.extent, (text::TextExtent{0, f.metrics().height}));
    EXPECT_EQ(f.layout(std::string("a\0b", 3)).glyphs.size(), 3u);
}

TEST_F(Layout, RepeatedTextIsServedFromTheCache) {
    Font& f = font("MS Sans Serif", -11);
    engine().resetCounters();
    const TextRun first = f.layout("aaa");
    EXPECT_EQ(engine().counters().glyphsRasterised, 1u);
    EXPECT_EQ(engine().counters().glyphCacheHits, 2u);

    const TextRun before = f.layout(kValue);
    engine().resetCounters();
    const TextRun again = f.layout(kValue);
    f.measure(kValue);
    EXPECT_EQ(engine().counters().glyphsRasterised, 0u);
    EXPECT_EQ(engine().counters().glyphCacheHits, 2 * kValue.size());
    for (std::size_t i = 0; i < again.glyphs.size(); ++i) {
        EXPECT_EQ(again.glyphs[i].glyph, before.glyphs[i].glyph);
        EXPECT_EQ(again.glyphs[i].x, before.glyphs[i].x);
    }

    engine().dropGlyphCaches();
    engine().resetCounters();
    const TextRun fresh = f.layout(kValue);
    EXPECT_EQ(engine().counters().glyphsRasterised, kValue.size());
    EXPECT_EQ(fresh.extent, before.extent);
}

} // namespace
