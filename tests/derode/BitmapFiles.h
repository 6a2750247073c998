// Small Windows bitmap files written for a test: 8 bits a pixel with a colour table, or 24 bits,
// rows bottom-up and padded to 4 bytes, as other programs write them.
#pragma once

#include <platform/Gdi.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bitmap_files {

inline void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t>
Encode(int nWidth, int nHeight, int nBits, const std::vector<COLORREF>& colours,
       const std::function<void(std::vector<std::uint8_t>&, int, int)>& putPixel) {
    const int nRowBytes = (nWidth * nBits / 8 + 3) / 4 * 4;
    const auto nOffset = static_cast<std::uint32_t>(14 + 40 + 4 * colours.size());
    const auto nSize = nOffset + static_cast<std::uint32_t>(nRowBytes * nHeight);
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put(b, nSize, 4);
    Put(b, 0, 4);
    Put(b, nOffset, 4);
    Put(b, 40, 4);
    Put(b, static_cast<std::uint32_t>(nWidth), 4);
    Put(b, static_cast<std::uint32_t>(nHeight), 4);
    Put(b, 1, 2);
    Put(b, static_cast<std::uint32_t>(nBits), 2);
    Put(b, BI_RGB, 4);
    Put(b, 0, 4);    // image size: may be 0 for uncompressed rows
    Put(b, 2835, 4); // 72 dots per inch
    Put(b, 2835, 4);
    Put(b, static_cast<std::uint32_t>(colours.size()), 4);
    Put(b, 0, 4);
    for (const COLORREF cr : colours)
        Put(b, (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr), 4); // blue, green, red, 0
    for (int y = nHeight - 1; y >= 0; --y) {
        const std::size_t nRowStart = b.size();
        for (int x = 0; x < nWidth; ++x)
            putPixel(b, x, y);
        b.resize(nRowStart + static_cast<std::size_t>(nRowBytes), 0);
    }
    return b;
}

inline std::string Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// An 8-bit file whose pixel (x, y) holds index(x, y), an index into colours.
inline std::string Write8(const std::string& path, int nWidth, int nHeight,
                          const std::vector<COLORREF>& colours,
                          const std::function<std::uint8_t(int, int)>& index) {
    return Write(path, Encode(nWidth, nHeight, 8, colours,
                              [&](std::vector<std::uint8_t>& b, int x, int y) { b.push_back(index(x, y)); }));
}

// A 24-bit file whose pixel (x, y) has colour(x, y).
inline std::string Write24(const std::string& path, int nWidth, int nHeight,
                           const std::function<COLORREF(int, int)>& colour) {
    return Write(path, Encode(nWidth, nHeight, 24, {}, [&](std::vector<std::uint8_t>& b, int x, int y) {
                     const COLORREF cr = colour(x, y);
                     b.push_back(GetBValue(cr));
                     b.push_back(GetGValue(cr));
                     b.push_back(GetRValue(cr));
                 }));
}

} // namespace bitmap_files
