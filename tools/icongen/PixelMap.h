// One icon image as written in a pixel map file:
//
//   # optional comment lines
//   32x32
//   ....KKKK....   (one row per line, one character per pixel: a palette symbol or '.' for transparent)
//
// The size line gives width x height (1 to 256 each); exactly that many rows of exactly that many
// characters follow, and nothing but blank lines after them.
#pragma once

#include <filesystem>
#include <istream>
#include <vector>

namespace icongen {

struct PixelMap {
    static constexpr int kTransparent = -1;
    static constexpr int kMaxSide = 256;

    int width = 0;
    int height = 0;
    std::vector<int> pixels; // palette index or kTransparent, row by row from the top

    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool transparentAt(int x, int y) const { return at(x, y) == kTransparent; }
};

// Throws InputError naming `source` and the offending line.
PixelMap parsePixelMap(std::istream& in, const std::filesystem::path& source);
PixelMap loadPixelMap(const std::filesystem::path& file);

} // namespace icongen
