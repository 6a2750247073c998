// The host's text forms of the values its tables and files hold: controller addresses, colours,
// symbol lists, parameter-view flag names, numbers and picture file names. Each parser returns ""
// or the reason the text is not of its form, said so that a person can mend the row.
#pragma once

#include <platform/WinTypes.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mimic {

// A text of the database (Windows-1252) in double quotes, for messages: control characters as \xNN,
// the rest as UTF-8.
std::string inQuotes(std::string_view text);

// "ddd:ddd" with both numbers 0..255; neither "000:000" (no controller) nor "255:255" (all of them).
std::string checkAddress(std::string_view text);

// "#RRGGBB" as a colour value 0x00BBGGRR; the empty text is black.
std::string parseColour(std::string_view text, COLORREF& colour);

// A decimal number that a float holds as a finite value ("-18.5", "1e3").
std::string parseNumber(std::string_view text, float& value);

struct SymbolRange {
    std::string name; // 1 to 8 characters
    float from = 0;
    float to = 0;
};
inline constexpr std::size_t kMaxSymbols = 8;
inline constexpr std::size_t kMaxSymbolName = 8;

// Up to eight entries "name=from..to" separated by ';', in the order the symbol view tries them, for
// example "snowflk=0..0;defrost=1..1". Blanks around entries are allowed. A name is that of a file
// NAME.ico in the symbol directory or of a built-in symbol, so it holds no path.
std::string parseSymbols(std::string_view text, std::vector<SymbolRange>& symbols);

// Parameter-view flags by name, separated by blanks: "selected" 0x20, "hatched" 0x4, "crossed" 0x400,
// "warning" 0x40, "error" 0x800. The empty text is no flag.
std::string parseFlagNames(std::string_view text, unsigned& flags);
// The names of the flags parseFlagNames knows, in its order, for flags that has.
std::string flagNames(unsigned flags);

// A file name inside a directory: not empty, no path separator, not "." or "..". The reason says what
// the name is; the caller says where it belongs.
std::string checkPlainFileName(std::string_view name);

} // namespace mimic
