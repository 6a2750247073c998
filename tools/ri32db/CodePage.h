// The database's texts are bytes of the platform's 8-bit code page, Windows-1252; CSV files and
// terminals speak UTF-8. Conversions between the two, and the forms in which texts of either kind are
// shown in messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ri32db {

// The code page's character of a byte. The five bytes the code page leaves unassigned stand for the
// C1 controls of the same value, as the platform reads them, so every byte has one character.
char32_t UnicodeFromCp1252(unsigned char byte);
// The byte that holds a character, or nothing when the code page has none for it.
std::optional<unsigned char> Cp1252FromUnicode(char32_t c);

std::string Utf8FromCp1252(std::string_view text);

struct Cp1252Conversion {
    std::string text;         // the converted bytes, when problem is empty
    std::string problem;      // why the text cannot be converted, for a message
    std::size_t position = 0; // the byte of the UTF-8 text where the problem starts
    bool ok() const { return problem.empty(); }
};
// UTF-8 text in the code page; a byte sequence that is not UTF-8 or a character the code page cannot
// hold is refused with the character named.
Cp1252Conversion Cp1252FromUtf8(std::string_view text);

// Texts for messages: control characters shown as \xNN (and invalid UTF-8 bytes likewise), the rest
// as UTF-8. The first reads a text of the database, the second one that is UTF-8 already (a path, a
// CSV field, a command-line argument).
std::string PrintableFromCp1252(std::string_view text);
std::string PrintableUtf8(std::string_view text);

} // namespace ri32db
