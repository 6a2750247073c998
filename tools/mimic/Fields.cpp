#include "Fields.h"

#include "CodePage.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace mimic {

// Built by appending: GCC 12 reports false overlaps for a literal joined to a temporary string.
std::string inQuotes(std::string_view text) {
    std::string result(1, '"');
    result.append(ri32db::PrintableFromCp1252(text)).push_back('"');
    return result;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct NamedFlag {
    std::string_view name;
    unsigned bit;
};
constexpr std::array kFlagNames{NamedFlag{"selected", 0x20}, NamedFlag{"hatched", 0x4},
                                NamedFlag{"crossed", 0x400}, NamedFlag{"warning", 0x40},
                                NamedFlag{"error", 0x800}};

std::string parseSymbolEntry(std::string_view entry, SymbolRange& symbol) {
    const std::size_t equals = entry.find('=');
    const std::size_t dots = entry.find("..", equals == std::string_view::npos ? 0 : equals);
    if (equals == std::string_view::npos || dots == std::string_view::npos)
        return inQuotes(entry) + " is not of the form name=from..to";
    symbol.name = std::string(trimmed(entry.substr(0, equals)));
    if (symbol.name.empty() || symbol.name.size() > kMaxSymbolName)
        return "symbol name " + inQuotes(symbol.name) + " must have 1 to " + std::to_string(kMaxSymbolName) +
               " characters";
    if (std::string error = checkPlainFileName(symbol.name); !error.empty())
        return "symbol name " + error +
               ": give the name of a built-in symbol or of a file NAME.ico in the "
               "symbol directory";
    if (std::string error = parseNumber(trimmed(entry.substr(equals + 1, dots - equals - 1)), symbol.from);
        !error.empty())
        return "from of " + symbol.name + ": " + error;
    if (std::string error = parseNumber(trimmed(entry.substr(dots + 2)), symbol.to); !error.empty())
        return "to of " + symbol.name + ": " + error;
    if (symbol.from > symbol.to)
        return "the range of " + symbol.name + " is empty (from is above to)";
    return "";
}

} // namespace

std::string checkAddress(std::string_view text) {
    const std::string reason = inQuotes(text) + " is not a controller address ddd:ddd with numbers 0..255";
    if (text.size() != 7 || text[3] != ':')
        return reason;
    int numbers[2] = {0, 0};
    for (int part = 0; part < 2; ++part)
        for (int i = 0; i < 3; ++i) {
            const char c = text[static_cast<std::size_t>(part * 4 + i)];
            if (!isDigit(c))
                return reason;
            numbers[part] = numbers[part] * 10 + (c - '0');
        }
    if (numbers[0] > 255 || numbers[1] > 255)
        return reason;
    if (text == "000:000")
        return "000:000 means no controller";
    if (text == "255:255")
        return "255:255 means all controllers, not one";
    return "";
}

std::string parseColour(std::string_view text, COLORREF& colour) {
    colour = 0;
    if (text.empty())
        return "";
    if (text.size() != 7 || text[0] != '#')
        return inQuotes(text) + " is not a colour #RRGGBB";
    int channels[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        const int high = hexDigit(text[static_cast<std::size_t>(1 + 2 * c)]);
        const int low = hexDigit(text[static_cast<std::size_t>(2 + 2 * c)]);
        if (high < 0 || low < 0)
            return inQuotes(text) + " is not a colour #RRGGBB";
        channels[c] = high * 16 + low;
    }
    colour = RGB(channels[0], channels[1], channels[2]);
    return "";
}

std::string parseNumber(std::string_view text, float& value) {
    value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec == std::errc::invalid_argument || stop != end)
        return inQuotes(text) + " is not a number";
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        return inQuotes(text) + " is outside what a float holds";
    return "";
}

std::string parseSymbols(std::string_view text, std::vector<SymbolRange>& symbols) {
    symbols.clear();
    text = trimmed(text);
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        const std::string_view entry = trimmed(text.substr(0, semicolon));
        text = semicolon == std::string_view::npos ? std::string_view() : trimmed(text.substr(semicolon + 1));
        if (entry.empty())
            return "an empty symbol entry (two ';' in a row or one at the end)";
        if (symbols.size() == kMaxSymbols)
            return "more than " + std::to_string(kMaxSymbols) + " symbols";
        SymbolRange symbol;
        if (std::string error = parseSymbolEntry(entry, symbol); !error.empty())
            return error;
        symbols.push_back(std::move(symbol));
    }
    return "";
}

std::string parseFlagNames(std::string_view text, unsigned& flags) {
    flags = 0;
    while (!(text = trimmed(text)).empty()) {
        const std::size_t blank = text.find_first_of(" \t");
        const std::string_view name = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
        bool known = false;
        for (const NamedFlag& flag : kFlagNames)
            if (flag.name == name) {
                flags |= flag.bit;
                known = true;
            }
        if (!known)
            return inQuotes(name) + " is not a flag (selected, hatched, crossed, warning, error)";
    }
    return "";
}

std::string flagNames(unsigned flags) {
    std::string names;
    for (const NamedFlag& flag : kFlagNames)
        if (flags & flag.bit)
            names.append(names.empty() ? "" : " ").append(flag.name);
    return names;
}

std::string checkPlainFileName(std::string_view name) {
    if (name.empty())
        return "no file name";
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return inQuotes(name) + " is a path";
    if (name == "." || name == "..")
        return inQuotes(name) + " is not a file name";
    if (name.find('\0') != std::string_view::npos)
        return inQuotes(name) + " holds a NUL byte";
    return "";
}

} // namespace mimic
