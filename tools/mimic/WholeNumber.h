// A whole number on a command line: the whole text, in low..high.
#pragma once

#include <charconv>
#include <string_view>

namespace mimic {

// value takes the number when text is a whole number low..high; else false and value stays.
template <class T> bool parseWhole(std::string_view text, T low, T high, T& value) {
    T number{};
    const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || stop != text.data() + text.size() || number < low || number > high)
        return false;
    value = number;
    return true;
}

} // namespace mimic
