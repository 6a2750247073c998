/*
 * Converts text between Windows-1252 bytes and UTF-8 and renders either kind for messages, one
 * Unicode character at a time. A single table serves both directions, so each of the 256 bytes
 * converts to a character and back to itself. UTF-8 input goes through one strict decoder whose
 * length 0 means a bad sequence: the conversion to the code page then stops with a position, while
 * the printable form escapes one byte and goes on. No state is kept between calls.
 */
#include "CodePage.h"

#include <array>
#include <cstdio>

namespace ri32db {
namespace {

// 0x80..0x9F; 0 marks the unassigned bytes, which read as the C1 control of their value.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Each continuation byte carries six bits, the lead byte the rest: U+20AC becomes E2 82 AC. The
// value is not checked here, so callers pass only characters that are valid in UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendEscaped(std::string& out, unsigned char byte) {
    // Exactly the backslash, the x, two digits and the terminating zero; an unsigned char never
    // needs a third digit.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

// Covers DEL and the C1 range as well as the C0 controls, so an unassigned code page byte such as
// 0x81 is shown escaped.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// One UTF-8 sequence at text[pos]: its character and length, or length 0 when the bytes there are
// not UTF-8 (overlong forms, surrogates and values beyond U+10FFFF included).
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t pos) {
    // Reads without a bounds check: pos must be inside the text, and later bytes are read only
    // after the length test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // A lead of 0x80..0xBF is a stray continuation byte and gets length 0. 0xC0 and 0xC1 pass as
    // two-byte leads and are refused below as overlong.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || pos + length > text.size())
        return {0, 0};
    // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // The smallest character that needs each length, indexed by length. C0 80 decodes to 0, which
    // is below 0x80, and is refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

std::string characterName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    std::string text = name;
    // A control character is named by its number only, since printing it raw could disturb the
    // terminal.
    if (!isControl(c)) {
        text += " \"";
        appendUtf8(text, c);
        text += '"';
    }
    return text;
}

} // namespace

char32_t UnicodeFromCp1252(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t c = kHighControls[byte - 0x80];
    return c ? c : byte;
}

std::optional<unsigned char> Cp1252FromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // U+20AC matches entry 0 and gives 0x80; U+0081 matches the zero in entry 1 and gives 0x81.
    // U+0080 matches nothing, because byte 0x80 is already taken by U+20AC.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c || (kHighControls[i] == 0 && c == 0x80 + i))
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string Utf8FromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text)
        appendUtf8(out, UnicodeFromCp1252(static_cast<unsigned char>(byte)));
    return out;
}

// All or nothing: on a problem the part converted so far is dropped and position is the offset, in
// the UTF-8 input, where the offending sequence starts.
Cp1252Conversion Cp1252FromUtf8(std::string_view text) {
    Cp1252Conversion result;
    result.text.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = decodeUtf8(text, pos);
        if (length == 0) {
            std::string bytes;
            appendEscaped(bytes, static_cast<unsigned char>(text[pos]));
            return {{}, "the byte " + bytes + " is not UTF-8 (save the file as UTF-8)", pos};
        }
        const std::optional<unsigned char> byte = Cp1252FromUnicode(c);
        if (!byte)
            return {
                {}, "the character " + characterName(c) + " has no place in the code page Windows-1252", pos};
        result.text.push_back(static_cast<char>(*byte));
        pos += length;
    }
    return result;
}

// Line breaks and tabs are controls too, so the result stays on one line. The escape shows the
// byte as stored.
std::string PrintableFromCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const char32_t c = UnicodeFromCp1252(static_cast<unsigned char>(byte));
        if (isControl(c))
            appendEscaped(out, static_cast<unsigned char>(byte));
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string PrintableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto [c, length] = decodeUtf8(text, pos);
        if (length == 0 || isControl(c)) {
            // Advances one byte even when a longer sequence was decoded: U+0081, stored as C2 81,
            // prints as \xC2 and then, as 81 alone is not valid UTF-8, \x81.
            appendEscaped(out, static_cast<unsigned char>(text[pos]));
            pos += 1;
            continue;
        }
        out.append(text.substr(pos, length));
        pos += length;
    }
    return out;
}

} // namespace ri32db
