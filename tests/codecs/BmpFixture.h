// Builds small bitmap files in memory for the decoder tests, one field at a time, so a test can state
// exactly which field is wrong.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

struct BmpSpec {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks;         // after a 40-byte header, inside larger ones
    std::vector<std::uint32_t> palette;       // 0x00RRGGBB; 3-byte entries for the 12-byte header
    std::vector<std::uint8_t> pixels;         // stored as given
    std::optional<std::uint32_t> pixelOffset; // default: directly after the palette
};

inline void putLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    }
}

// The bitmap without file header: info header, masks, palette, pixels.
inline std::vector<std::uint8_t> makeDib(const BmpSpec& s, std::size_t* pixelStart = nullptr) {
    std::vector<std::uint8_t> out;
    putLe(out, s.headerSize, 4);
    if (s.headerSize == 12) {
        putLe(out, static_cast<std::uint16_t>(s.width), 2);
        putLe(out, static_cast<std::uint16_t>(s.height), 2);
        putLe(out, s.planes, 2);
        putLe(out, s.bitCount, 2);
    } else {
        putLe(out, static_cast<std::uint32_t>(s.width), 4);
        putLe(out, static_cast<std::uint32_t>(s.height), 4);
        putLe(out, s.planes, 2);
        putLe(out, s.bitCount, 2);
        putLe(out, s.compression, 4);
        putLe(out, 0, 4 * 3); // image size, resolutions
        putLe(out, s.colorsUsed, 4);
        putLe(out, 0, 4); // important colours
        if (s.headerSize < out.size()) {
            out.resize(s.headerSize); // the short OS/2 forms
        }
        std::size_t mask = 0;
        for (; mask < s.masks.size() && out.size() < s.headerSize; ++mask) {
            putLe(out, s.masks[mask], 4);
        }
        out.resize(std::max<std::size_t>(s.headerSize, out.size()), 0);
        for (; mask < s.masks.size(); ++mask) {
            putLe(out, s.masks[mask], 4);
        }
    }
    for (std::uint32_t c : s.palette) {
        putLe(out, c, s.headerSize == 12 ? 3 : 4);
    }
    if (pixelStart) {
        *pixelStart = out.size();
    }
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

inline std::vector<std::uint8_t> makeBmp(const BmpSpec& s) {
    std::size_t pixelStart = 0;
    const auto dib = makeDib(s, &pixelStart);
    std::vector<std::uint8_t> out{'B', 'M'};
    putLe(out, 14 + dib.size(), 4);
    putLe(out, 0, 4);
    putLe(out, s.pixelOffset.value_or(static_cast<std::uint32_t>(14 + pixelStart)), 4);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}
