// The pictures the picture tests draw, and what each pixel must show.
#pragma once

#include <platform/WinTypes.h>

#include <vector>

// Sixteen colours that none of the display's static colours holds.
inline std::vector<COLORREF> OddColours() {
    std::vector<COLORREF> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(RGB(20 + 10 * i, 200 - 7 * i, 90 + 5 * i));
    return colours;
}

// Every pixel tells where it is: a shifted copy shows other indices.
inline BYTE PatternIndex(int x, int y) {
    return static_cast<BYTE>((7 * x + 3 * y) % 16);
}

inline COLORREF PatternColour(int x, int y) {
    return OddColours()[PatternIndex(x, y)];
}

// A 24-bit picture in static colours, which both displays show exactly.
inline COLORREF StaticPattern(int x, int y) {
    static constexpr COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(0, 0, 0)};
    return colours[(x / 4 + y / 3) % 4];
}
