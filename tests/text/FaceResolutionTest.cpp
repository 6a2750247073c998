#include "TextFixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using text::Font;

class FaceResolution : public TextTest {};

TEST_F(FaceResolution, NamesNotInstalledFallBackToTheSansFace) {
    Font& sans = font("sans-serif", -13);
    ASSERT_TRUE(sans.hasFace()) << sans.loadProblem();
    for (const char* name : {"MS Sans Serif", "System", "No Such Face 4711", ""}) {
        Font& f = font(name, -13);
        EXPECT_TRUE(f.hasFace()) << name;
        EXPECT_EQ(f.filePath(), sans.filePath()) << name;
        // Same file and size: the resolutions share one realised font and its glyph cache.
        EXPECT_EQ(&f, &sans) << name;
    }
}

TEST_F(FaceResolution, SerifAndMonospaceFacesAreNotTheSansFallback) {
    Font& sans = font("sans-serif", -13);
    Font& times = font("Times New Roman", -13);
    Font& courier = font("Courier New", -13);
    EXPECT_NE(times.filePath(), sans.filePath());
    EXPECT_NE(courier.filePath(), sans.filePath());
    EXPECT_EQ(width(courier, "iiii"), width(courier, "MMMM"));
    EXPECT_NE(width(sans, "iiii"), width(sans, "MMMM"));
}

TEST_F(FaceResolution, WeightAndSlantPickOtherFaces) {
    Font& regular = font("Arial", -16);
    Font& bold = font("Arial", -16, 700);
    Font& italic = font("Arial", -16, 400, true);
    EXPECT_NE(&bold, &regular);
    EXPECT_NE(&italic, &regular);
    EXPECT_GT(width(bold, "Hello World"), width(regular, "Hello World"));
    EXPECT_NE(italic.glyphForByte('l').coverage, regular.glyphForByte('l').coverage);
    // Weight 0 is the platform's "don't care", drawn normal.
    EXPECT_EQ(&font("Arial", -16, 0), &regular);
}

int ink(const text::Glyph& g) {
    return std::accumulate(g.coverage.begin(), g.coverage.end(), 0);
}

// A family installed without bold or italic files gets them synthesised from its regular outlines.
TEST_F(FaceResolution, MissingStylesAreSynthesised) {
    const std::string family = "DejaVu Math TeX Gyre";
    Font& regular = font(family, -20);
    if (regular.familyName() != family) {
        GTEST_SKIP() << family << " is not installed";
    }
    Font& bold = font(family, -20, 700);
    Font& italic = font(family, -20, 400, true);
    EXPECT_EQ(bold.filePath(), regular.filePath());
    EXPECT_EQ(italic.filePath(), regular.filePath());
    EXPECT_GT(ink(bold.glyphForByte('H')), ink(regular.glyphForByte('H')) * 11 / 10);
    EXPECT_GT(italic.glyphForByte('l').width, regular.glyphForByte('l').width);
}

TEST_F(FaceResolution, ResolutionsAreCached) {
    Font& first = font("Courier New", -11);
    const auto resolved = engine().counters().facesResolved;
    EXPECT_EQ(&font("Courier New", -11), &first);
    EXPECT_EQ(engine().counters().facesResolved, resolved);
    EXPECT_NE(&font("Courier New", -12), &first);
}

// A file that FreeType cannot read still gives a font that measures and lays out, drawing nothing.
TEST_F(FaceResolution, UnloadableFileGivesAFontWithoutFace) {
    for (const std::string& path : {std::string("/nonexistent/face.ttf"),
                                    std::string(DERODE_SOURCE_DIR) + "/tests/text/CMakeLists.txt"}) {
        Font& f = engine().fontFromFile(path, -11);
        EXPECT_FALSE(f.hasFace()) << path;
        EXPECT_NE(f.loadProblem().find(path), std::string::npos) << f.loadProblem();
        const auto& m = f.metrics();
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.aveCharWidth, 0);
        const text::TextRun run = f.layout("abc");
        ASSERT_EQ(run.glyphs.size(), 3u);
        EXPECT_EQ(run.extent, (text::TextExtent{3 * m.aveCharWidth, m.height}));
        for (const auto& g : run.glyphs) {
            EXPECT_TRUE(g.glyph->empty());
        }
        EXPECT_EQ(&engine().fontFromFile(path, -11), &f) << "failures are remembered";
    }
}

TEST_F(FaceResolution, FontFromFileMatchesTheResolvedFace) {
    Font& resolved = font("sans-serif", -11);
    Font& direct = engine().fontFromFile(resolved.filePath(), -11);
    ASSERT_TRUE(direct.hasFace()) << direct.loadProblem();
    EXPECT_EQ(direct.metrics().height, resolved.metrics().height);
    EXPECT_EQ(width(direct, "Value 42"), width(resolved, "Value 42"));
}

TEST_F(FaceResolution, EngineRestartsAfterShutdown) {
    EXPECT_GT(width(font("Arial", -11), "x"), 0);
    text::FontEngine::shutdown();
    EXPECT_EQ(engine().counters().facesResolved, 0u);
    EXPECT_GT(width(font("Arial", -11), "x"), 0);
}

} // namespace
