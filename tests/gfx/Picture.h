// Surfaces written as rows of characters, so a test states the pixels it expects as a small picture.
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gfxtest {

// Each pixel becomes legend[value]; values missing from the legend become '?'.
inline std::vector<std::string> picture(const gfx::Bitmap& b, const std::map<std::uint32_t, char>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const auto it = legend.find(b.pixel(x, y));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// A surface filled with `background`.
inline gfx::Bitmap surface(int w, int h, std::uint32_t background = 0,
                           gfx::PixelFormat format = gfx::PixelFormat::Rgb32) {
    gfx::Bitmap b(w, h, format);
    b.fill(background);
    return b;
}

inline const gfx::IntRect kNoClip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

} // namespace gfxtest
