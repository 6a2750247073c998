// Drawing device-independent bitmaps: row order, bands, source rectangles, both colour uses, and the
// in-place reader against the decoder path for compressed and bit-field forms.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <platform/Gdi.h>

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A BITMAPINFO with its colour table (4-byte entries, or 2-byte indices for DIB_PAL_COLORS).
struct Dib {
    std::vector<std::uint8_t> info;
    std::vector<std::uint8_t> bits;
    const BITMAPINFO* bmi() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};

Dib makeDib(int width, int height, int bitCount, DWORD compression, std::size_t tableBytes) {
    Dib d;
    d.info.resize(sizeof(BITMAPINFOHEADER) + tableBytes);
    BITMAPINFOHEADER& h = d.header();
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = compression;
    return d;
}

// An 8-bit 4 x 3 bitmap: index = 10 * stored row + column, colour table entry i = (i, 2i, 3i).
Dib indexedDib(int height = 3) {
    Dib d = makeDib(4, height, 8, BI_RGB, 256 * 4);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* e = d.info.data() + sizeof(BITMAPINFOHEADER) + i * 4;
        e[0] = static_cast<std::uint8_t>(3 * i); // blue
        e[1] = static_cast<std::uint8_t>(2 * i); // green
        e[2] = static_cast<std::uint8_t>(i);     // red
    }
    for (int row = 0; row < (height < 0 ? -height : height); ++row)
        for (int x = 0; x < 4; ++x)
            d.bits.push_back(static_cast<std::uint8_t>(10 * row + x));
    return d;
}

COLORREF entryColour(int i) {
    return RGB(i & 0xFF, (2 * i) & 0xFF, (3 * i) & 0xFF);
}

TEST(Dibs, BottomUpRowsLandUpsideDownAndCountIsReturned) {
    MemorySurface s(4, 3);
    const Dib d = indexedDib();
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 4, 3, 0, 0, 0, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, y), entryColour(10 * (2 - y) + x)) << x << "," << y;
}

TEST(Dibs, TopDownRowsKeepTheirOrder) {
    MemorySurface s(4, 3);
    Dib d = indexedDib();
    d.header().biHeight = -3;
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 4, 3, 0, 0, 4, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY),
              3);
    EXPECT_EQ(s.At(1, 0), entryColour(1));
    EXPECT_EQ(s.At(1, 2), entryColour(21));
}

TEST(Dibs, ABandDrawsOnlyItsRows) {
    MemorySurface s(4, 3);
    const Dib d = indexedDib();
    // Only storage row 1 (the middle one) is handed over.
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 4, 3, 0, 0, 1, 1, d.bits.data() + 4, d.bmi(), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_EQ(s.At(2, 1), entryColour(12));
    EXPECT_EQ(s.At(0, 2), kWhite);
}

TEST(Dibs, SourceRectangleCountedFromTheBottom) {
    // The picture holder's drawing: the part R = (1, 1, 3, 3) of a 4 x 4 picture at the same place,
    // source y = height - R.bottom.
    MemorySurface s(4, 4);
    const Dib d = indexedDib(4);
    EXPECT_EQ(
        StretchDIBits(s.dc(), 1, 1, 2, 2, 1, 4 - 3, 2, 2, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY),
        2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(s.At(x, y), inside ? entryColour(10 * (3 - y) + x) : kWhite) << x << "," << y;
        }
}

TEST(Dibs, ClippedAtTheSurfaceAndOutsideTheBitmap) {
    MemorySurface s(3, 3);
    const Dib d = indexedDib();
    // Half off the surface, and a source rectangle reaching past the bitmap's right edge.
    EXPECT_EQ(StretchDIBits(s.dc(), 1, -1, 4, 3, 1, 0, 4, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY),
              3);
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_EQ(s.At(1, 0), entryColour(10 * 1 + 1)) << "surface row 0 shows source row 1 from the top";
    EXPECT_EQ(s.At(2, 1), entryColour(10 * 0 + 2));
    EXPECT_EQ(s.At(1, 2), kWhite) << "below the picture";
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, 3, 3, 0, 10, 3, 3, d.bits.data(), d.bmi(), DIB_RGB_COLORS, SRCCOPY),
              0)
        << "no source row inside the bitmap";
}

TEST(Dibs, PaletteIndicesGoThroughTheSelectedPalette) {
    MemorySurface s(2, 1);
    std::vector<std::uint8_t> palette(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(palette.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = {10, 20, 30, 0};
    lp->palPalEntry[1] = {40, 50, 60, 0};
    lp->palPalEntry[2] = {70, 80, 90, 0};
    HPALETTE hpal = CreatePalette(lp);
    HPALETTE old = SelectPalette(s.dc(), hpal, FALSE);
    Dib d = makeDib(2, 1, 8, BI_RGB, 256 * 2);
    auto* indices = reinterpret_cast<WORD*>(d.info.data() + sizeof(BITMAPINFOHEADER));
    indices[0] = 2; // pixel value 0 shows palette entry 2
    indices[1] = 0;
    d.bits = {0, 1, 0, 0};
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, d.bits.data(), d.bmi(), DIB_PAL_COLORS), 1);
    EXPECT_EQ(s.At(0, 0), RGB(70, 80, 90));
    EXPECT_EQ(s.At(1, 0), RGB(10, 20, 30));
    SelectPalette(s.dc(), old, FALSE);
    DeleteObject(hpal);
}

// The same picture through the in-place reader and through the decoder must give the same pixels.
std::vector<COLORREF> drawn(const Dib& d, int width, int height) {
    MemorySurface s(width, height);
    EXPECT_EQ(StretchDIBits(s.dc(), 0, 0, width, height, 0, 0, width, height, d.bits.data(), d.bmi(),
                            DIB_RGB_COLORS, SRCCOPY),
              height);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(s.At(x, y));
    return pixels;
}

TEST(Dibs, RunLengthEncodedMatchesUncompressed) {
    const Dib plain = indexedDib();
    Dib rle = indexedDib();
    rle.header().biCompression = BI_RLE8;
    rle.bits.clear();
    for (int row = 0; row < 3; ++row) {
        rle.bits.insert(rle.bits.end(), {0, 4}); // absolute run of 4
        for (int x = 0; x < 4; ++x)
            rle.bits.push_back(static_cast<std::uint8_t>(10 * row + x));
        rle.bits.insert(rle.bits.end(), {0, 0}); // end of line
    }
    rle.bits.insert(rle.bits.end(), {0, 1}); // end of bitmap
    rle.header().biSizeImage = static_cast<DWORD>(rle.bits.size());
    EXPECT_EQ(drawn(plain, 4, 3), drawn(rle, 4, 3));
    rle.header().biSizeImage = 0;
    MemorySurface s(4, 3);
    EXPECT_EQ(
        StretchDIBits(s.dc(), 0, 0, 4, 3, 0, 0, 4, 3, rle.bits.data(), rle.bmi(), DIB_RGB_COLORS, SRCCOPY), 0)
        << "compressed data without its size";
}

TEST(Dibs, BitFieldsMatchTheDefaultSixteenBitLayout) {
    Dib plain = makeDib(3, 2, 16, BI_RGB, 0);
    const WORD values[6] = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x4210, 0x0000};
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 3; ++x) {
            const WORD v = values[row * 3 + x];
            plain.bits.push_back(static_cast<std::uint8_t>(v));
            plain.bits.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        plain.bits.insert(plain.bits.end(), {0, 0}); // row padding to 8 bytes
    }
    Dib fields = makeDib(3, 2, 16, BI_BITFIELDS, 12);
    const DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    std::memcpy(fields.info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    fields.bits = plain.bits;
    const std::vector<COLORREF> a = drawn(plain, 3, 2);
    EXPECT_EQ(a, drawn(fields, 3, 2));
    EXPECT_EQ(a[3], kWhite) << "0x7FFF, top-left after the bottom-up flip";
    EXPECT_EQ(a[4], RGB(0, 0, 255));
}

TEST(Dibs, MalformedHeadersDrawNothing) {
    MemorySurface s(2, 2);
    Dib d = indexedDib();
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    };
    const Case cases[] = {
        {"header size", [](BITMAPINFOHEADER& h) { h.biSize = 7; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"two bits a pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 2; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
    };
    for (const Case& c : cases) {
        Dib bad = d;
        c.spoil(bad.header());
        EXPECT_EQ(
            SetDIBitsToDevice(s.dc(), 0, 0, 2, 2, 0, 0, 0, 3, bad.bits.data(), bad.bmi(), DIB_RGB_COLORS), 0)
            << c.what;
    }
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 2, 0, 0, 0, 3, d.bits.data(), d.bmi(), 7), 0)
        << "colour use";
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 2, 0, 0, 0, 3, nullptr, d.bmi(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(s.Count(kWhite), 4);
}

} // namespace
