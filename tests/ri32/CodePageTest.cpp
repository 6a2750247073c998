// The database's code page and UTF-8: every byte has one character and comes back from it, characters
// the code page has no byte for are refused by name, and texts in messages show control characters
// escaped.
#include "CodePage.h"

#include <gtest/gtest.h>

namespace {

using namespace ri32db;

TEST(CodePage, EveryByteGoesToUtf8AndBackUnchanged) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const std::string utf8 = Utf8FromCp1252(all);
    const Cp1252Conversion back = Cp1252FromUtf8(utf8);
    ASSERT_TRUE(back.ok()) << back.problem;
    EXPECT_EQ(back.text, all);
    EXPECT_EQ(Utf8FromCp1252("\xB0"
                             "C \x80 \x93x\x94"),
              "\u00B0C \u20AC \u201Cx\u201D");
}

TEST(CodePage, CharactersWithoutAByteAndBytesThatAreNotUtf8AreRefusedWithWhere) {
    struct Case {
        std::string text;
        std::string problem;
        std::size_t position;
    };
    const Case cases[] = {
        {"ok \u2603", "the character U+2603 \"\u2603\" has no place in the code page Windows-1252", 3},
        {"a\xB0", "the byte \\xB0 is not UTF-8 (save the file as UTF-8)", 1},
        {"\xC0\xAF", "the byte \\xC0 is not UTF-8 (save the file as UTF-8)", 0},     // overlong '/'
        {"\xED\xA0\x80", "the byte \\xED is not UTF-8 (save the file as UTF-8)", 0}, // a surrogate
        {"\xE2\x82", "the byte \\xE2 is not UTF-8 (save the file as UTF-8)", 0},     // cut short
        {"x\U0001F600", "the character U+1F600 \"\U0001F600\" has no place in the code page Windows-1252", 1},
    };
    for (const Case& c : cases) {
        const Cp1252Conversion converted = Cp1252FromUtf8(c.text);
        EXPECT_EQ(converted.problem, c.problem) << c.text;
        EXPECT_EQ(converted.position, c.position) << c.text;
    }
}

TEST(CodePage, MessagesShowControlCharactersEscapedAndTheRestAsUtf8) {
    EXPECT_EQ(PrintableFromCp1252(std::string("a\0b\x01\x7F\x81\xB0", 7)), "a\\x00b\\x01\\x7F\\x81\u00B0");
    EXPECT_EQ(PrintableUtf8(std::string("\u00FCber\n\xFF", 7)), "\u00FCber\\x0A\\xFF");
}

} // namespace
