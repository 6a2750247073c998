// Reading the pixels of a device-independent bitmap given as a BITMAPINFO and its bits, as pixel
// values of a context's surface. Uncompressed 1, 4, 8, 16 (5-5-5), 24 and 32-bit rows are read in
// place; every other form the bitmap decoder accepts (core headers, RLE, bit fields) is decoded whole
// first, which the in-place reader is tested against.
#pragma once

#include "gdi/DeviceContext.h"

#include "codecs/BmpDecoder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gdi {

struct DibLayout {
    int width = 0;
    int height = 0; // rows, positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    bool coreHeader = false;
    std::size_t infoSize = 0;  // header, masks and colour table
    std::size_t entrySize = 4; // colour table entry: 4, 3 (core header) or 2 (palette indices)
    std::size_t entries = 0;   // colour table entries
    std::size_t stride = 0;    // bytes per row when uncompressed
    DWORD sizeImage = 0;

    bool readsInPlace() const;
};

// Checks the header; no value for a header the layer cannot draw.
std::optional<DibLayout> readDibLayout(const BITMAPINFO* bmi, UINT usage);

class DibSource {
public:
    // `firstRow` and `rowCount` give the rows `bits` holds, in storage order (from the bottom for
    // bottom-up bitmaps). Nothing outside them is read.
    DibSource(const DibLayout& layout, const BITMAPINFO* bmi, const void* bits, int firstRow, int rowCount,
              UINT usage, const DcObject& dc);

    bool ok() const { return m_problem.empty(); }
    const std::string& problem() const { return m_problem; }

    // Top-down rows [availableTop, availableBottom) can be read.
    int availableTop() const { return m_availableTop; }
    int availableBottom() const { return m_availableBottom; }

    // The surface pixel value of source pixel (x, y), y counted from the top; inside the available rows.
    std::uint32_t value(int x, int y) const;

    // The surface pixel values of source row y at the columns xs (each inside the bitmap), written to
    // out as 32-bit or 8-bit pixels: the row-at-a-time twin of value().
    void readRow(int y, std::span<const int> xs, std::uint32_t* out) const;
    void readRow(int y, std::span<const int> xs, std::uint8_t* out) const;

private:
    template <typename Out> void readRowAs(int y, std::span<const int> xs, Out* out) const;
    std::uint32_t indexAt(int x, int y) const;
    const std::uint8_t* row(int y) const;

    DibLayout m_layout;
    const DcObject& m_dc;
    const std::uint8_t* m_bits = nullptr;
    int m_firstRow = 0;
    int m_availableTop = 0;
    int m_availableBottom = 0;
    std::vector<std::uint32_t> m_lut;          // colour table entry -> surface pixel value
    std::optional<codecs::BmpImage> m_decoded; // the decoded bitmap when not read in place
    std::string m_problem;
};

} // namespace gdi
