#include "PixelMap.h"
#include "InputError.h"
#include "Palette.h"

#include <gtest/gtest.h>
#include <sstream>

using icongen::InputError;
using icongen::PixelMap;

namespace {

PixelMap parse(const std::string& text) {
    std::istringstream in(text);
    return icongen::parsePixelMap(in, "map.txt");
}

} // namespace

TEST(PixelMap, ReadsEveryLegendCharacterAndTransparency) {
    const PixelMap map =
        parse("# all sixteen colours\n\n17x2\r\nKrgybmcLDRGYBMCW.\r\n.WCMBYGRDLcmbygrK\r\n\n");
    ASSERT_EQ(map.width, 17);
    ASSERT_EQ(map.height, 2);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(map.at(i, 0), i);
        EXPECT_EQ(map.at(16 - i, 1), i);
    }
    EXPECT_TRUE(map.transparentAt(16, 0));
    EXPECT_TRUE(map.transparentAt(0, 1));
    EXPECT_EQ(icongen::standardPalette()[9].rgb.r, 0xFF);
    EXPECT_EQ(icongen::standardPalette()[7].rgb.g, 0xC0);
}

TEST(PixelMap, RefusesBadInputNamingLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 0, "no size line"},
        {"# only a comment\n", 0, "no size line"},
        {"0x16\n", 1, "bad size line"},
        {"257x1\n", 1, "bad size line"},
        {"16\n", 1, "bad size line"},
        {"16x16x\n", 1, "bad size line"},
        {"-4x4\n", 1, "bad size line"},
        {"3x2\nKKK\nKK\n", 3, "row has 2 characters, the size line declares 3"},
        {"3x2\nKKK\nKKKK\n", 3, "row has 4 characters"},
        {"3x2\nKKK\n KK\n", 3, "unknown colour character ' ' in column 1"},
        {"3x2\nKKK\nKZK\n", 3, "unknown colour character 'Z' in column 2"},
        {"3x2\nKKK\n", 2, "ends after 1 rows, the size line declares 2"},
        {"2x1\nKK\n\nKK\n", 4, "more rows than the size line declares (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("map.txt", 0), 0u) << e.what();
        }
    }
}

TEST(PixelMap, MissingFileIsAnInputError) {
    EXPECT_THROW(icongen::loadPixelMap("/nonexistent/dir/map.txt"), InputError);
}
