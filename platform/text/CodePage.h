// The layer's 8-bit text is in the platform's ANSI code page, Windows-1252. Bytes below 0x80 and from
// 0xA0 up are the same as Unicode; 0x80..0x9F hold typographic marks (euro, quotes, dashes, ...), and
// the five positions that code page leaves unassigned map to the C1 control of the same value.
#pragma once

#include <string>
#include <string_view>

namespace text {

char32_t unicodeFromAnsi(unsigned char byte);

// UTF-8 form of an 8-bit text, for interfaces that want Unicode strings (fontconfig family names).
std::string utf8FromAnsi(std::string_view ansi);

} // namespace text
