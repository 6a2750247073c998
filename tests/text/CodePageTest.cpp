#include "text/CodePage.h"

#include "TextFixture.h"

#include <gtest/gtest.h>

namespace {

struct Mapping {
    unsigned char byte;
    char32_t unicode;
};

TEST(CodePage, MapsBytesThroughWindows1252) {
    const Mapping cases[] = {
        {0x41, U'A'},   {0x00, 0x0000}, {0x7F, 0x007F}, {0x80, 0x20AC}, // euro
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x9D, 0x009D},                 // unassigned: kept
        {0x84, 0x201E}, {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xB0, 0x00B0}, // degree sign
        {0xB5, 0x00B5}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
    };
    for (const Mapping& m : cases) {
        EXPECT_EQ(text::unicodeFromAnsi(m.byte), m.unicode) << "byte 0x" << std::hex << int(m.byte);
    }
}

TEST(CodePage, Utf8FormOfMixedText) {
    EXPECT_EQ(text::utf8FromAnsi(""), "");
    EXPECT_EQ(text::utf8FromAnsi("-12.5 \xB0"
                                 "C"),
              "-12.5 \xC2\xB0"
              "C");
    EXPECT_EQ(text::utf8FromAnsi("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(text::utf8FromAnsi("Gr\xFC\xDF"), "Gr\xC3\xBC\xC3\x9F");
}

class CodePageGlyphs : public TextTest {};

// The high bytes must reach the face as their Unicode characters, not as the missing glyph.
TEST_F(CodePageGlyphs, HighBytesDrawTheirCharacters) {
    text::Font& f = font("MS Sans Serif", -16);
    const text::Glyph* missing = &f.glyphForByte(0x81);
    for (unsigned char b : {0x80, 0xB0, 0xE4, 0x96}) {
        const text::Glyph& g = f.glyphForByte(b);
        EXPECT_NE(&g, missing) << "byte 0x" << std::hex << int(b);
        EXPECT_FALSE(g.empty()) << "byte 0x" << std::hex << int(b);
    }
    // The degree sign sits high: its ink ends well above the baseline.
    const text::Glyph& degree = f.glyphForByte(0xB0);
    EXPECT_GT(degree.top - degree.height, 2);
}

} // namespace
