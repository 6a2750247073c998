#include "Canvas.h"

#include <DIB.h>

#include <platform/Archive.h>
#include <platform/File.h>
#include <platform/GdiObjects.h>
#include <platform/Icons.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

std::filesystem::path SuiteFile(const std::string& relative) {
    return std::filesystem::path(DERODE_TESTDATA) / "bmpsuite" / relative;
}

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

void Append(Bytes& b, const void* p, std::size_t n) {
    const auto* pb = static_cast<const BYTE*>(p);
    b.insert(b.end(), pb, pb + n);
}

// A bitmap file: 40-byte header with `colors` 4-byte entries, or the 12-byte core header with 3-byte
// entries; file size and pixel offset as the layout gives them.
Bytes MakeBmp(int nWidth, int nHeight, WORD wBits, const std::vector<RGBQUAD>& colors, const Bytes& pixels,
              bool bCore = false, DWORD dwCompression = BI_RGB) {
    Bytes b(14, 0);
    if (bCore) {
        const BITMAPCOREHEADER ch{12, static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), 1, wBits};
        Append(b, &ch, sizeof ch);
        for (const RGBQUAD& c : colors) {
            const RGBTRIPLE t{c.rgbBlue, c.rgbGreen, c.rgbRed};
            Append(b, &t, sizeof t);
        }
    } else {
        BITMAPINFOHEADER ih{};
        ih.biSize = 40;
        ih.biWidth = nWidth;
        ih.biHeight = nHeight;
        ih.biPlanes = 1;
        ih.biBitCount = wBits;
        ih.biCompression = dwCompression;
        ih.biClrUsed = static_cast<DWORD>(colors.size());
        Append(b, &ih, sizeof ih);
        Append(b, colors.data(), colors.size() * sizeof(RGBQUAD));
    }
    const auto nOffset = static_cast<std::uint32_t>(b.size());
    Append(b, pixels.data(), pixels.size());
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, nOffset);
    return b;
}

// A 5 x 3 picture (rows of 8 bytes), bottom row first: row y holds 10 * y + x.
Bytes FivePixelRows(bool bTopDown = false) {
    Bytes pixels(8 * 3, 0xEE);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels[static_cast<std::size_t>((bTopDown ? y : 2 - y) * 8 + x)] = static_cast<BYTE>(10 * y + x);
    return pixels;
}

std::vector<RGBQUAD> Ramp(int n) {
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < n; ++i)
        colors.push_back(
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0});
    return colors;
}

int LoadBytes(CDIB& dib, Bytes bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return dib.Load(&file);
}

Bytes Store(CDIB& dib) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
    }
    const DWORD n = file.GetLength();
    Bytes bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), n);
    return bytes;
}

void LoadArchive(CDIB& dib, Bytes bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    dib.Serialize(ar);
}

void ExpectEmpty(CDIB& dib) {
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.GetBitsAddress(), nullptr);
    EXPECT_EQ(dib.GetClrTabAddress(), nullptr);
    EXPECT_EQ(dib.GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(dib.GetPixelColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Store(dib), Bytes(4, 0));
}

COLORREF SlotColor(const RGBQUAD& q) {
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// ---- Construction and creation ---------------------------------------------------------------------

TEST(CDIB, NewObjectHoldsGrey16x16) {
    CDIB dib;
    EXPECT_EQ(dib.GetWidth(), 16);
    EXPECT_EQ(dib.GetHeight(), 16);
    EXPECT_EQ(dib.GetNumColors(), 256);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = dib.GetClrTabAddress()[i];
        EXPECT_TRUE(q.rgbRed == 127 && q.rgbGreen == 127 && q.rgbBlue == 127 && q.rgbReserved == 0) << i;
    }
    CRect rc(1, 2, 3, 4);
    dib.GetRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 16, 16));
    EXPECT_EQ(reinterpret_cast<BYTE*>(dib.GetBitmapInfoAddress()) + 1064, dib.GetBitsAddress());
    EXPECT_EQ(dib.GetBitmapInfoAddress()->bmiHeader.biSize, 40u);
    // Block: 1064 bytes, then 16 rows of 16.
    EXPECT_EQ(Store(dib).size(), 4u + 1064 + 16 * 16);
}

TEST(CDIB, CreateRowLengthsAndPixelAddresses) {
    struct Case {
        int nWidth, nRow;
    };
    for (const Case c : {Case{5, 8}, Case{8, 8}, Case{9, 12}, Case{1, 4}}) {
        CDIB dib;
        ASSERT_EQ(dib.Create(c.nWidth, 3), 1);
        EXPECT_EQ(dib.GetStorageWidth(), c.nRow) << c.nWidth;
        EXPECT_EQ(Store(dib).size(), 4u + 1064 + 3 * static_cast<std::size_t>(c.nRow));
        // (0, 0) is the first byte of the last stored row; one row up is one row length lower.
        EXPECT_EQ(dib.GetPixelAddress(0, 2), dib.GetBitsAddress());
        EXPECT_EQ(dib.GetPixelAddress(0, 0), dib.GetBitsAddress() + 2 * c.nRow);
        EXPECT_EQ(dib.GetPixelAddress(c.nWidth - 1, 1), dib.GetBitsAddress() + c.nRow + c.nWidth - 1);
        EXPECT_EQ(dib.GetPixelAddress(c.nWidth, 0), nullptr);
        EXPECT_EQ(dib.GetPixelAddress(0, 3), nullptr);
        EXPECT_EQ(dib.GetPixelAddress(-1, 0), nullptr);
        EXPECT_EQ(dib.GetPixelAddress(0, -1), nullptr);
        const BITMAPINFOHEADER& h = dib.GetBitmapInfoAddress()->bmiHeader;
        EXPECT_EQ(h.biSizeImage | h.biClrUsed | h.biClrImportant | static_cast<DWORD>(h.biXPelsPerMeter), 0u);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 8);
    }
}

TEST(CDIB, CreateRefusesSizesWithoutPixelsOrBeyondTheBlock) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {0, 1}, {1, 0}, {-5, 3}, {3, -5}, {INT_MAX, INT_MAX}, {65536, 65536}}) {
        CDIB dib;
        EXPECT_EQ(dib.Create(w, h), 0) << w << " x " << h;
        ExpectEmpty(dib);
    }
}

// ---- Loading ---------------------------------------------------------------------------------------

// Every file of the public suite gets the code its header calls for: 8-bit uncompressed files with the
// 40-byte or 12-byte header load; checks run in the order header, colour table, pixels, depth,
// compression.
TEST(CDIB, LoadGivesEverySuiteFileItsCode) {
    const std::map<std::string, int> expected = {
        {"good/pal1.bmp", -11},
        {"good/pal1bg.bmp", -11},
        {"good/pal1wb.bmp", -11},
        {"good/pal4.bmp", -11},
        {"good/pal4gs.bmp", -11},
        {"good/pal4rle.bmp", -11},
        {"good/pal8-0.bmp", 1},
        {"good/pal8.bmp", 1},
        {"good/pal8gs.bmp", 1},
        {"good/pal8nonsquare.bmp", 1},
        {"good/pal8os2.bmp", 1},
        {"good/pal8rle.bmp", -8},
        {"good/pal8topdown.bmp", 1},
        {"good/pal8v4.bmp", -5},
        {"good/pal8v5.bmp", -5},
        {"good/pal8w124.bmp", 1},
        {"good/pal8w125.bmp", 1},
        {"good/pal8w126.bmp", 1},
        {"good/rgb16-565.bmp", -7},
        {"good/rgb16-565pal.bmp", -7},
        {"good/rgb16.bmp", -7},
        {"good/rgb16bfdef.bmp", -7},
        {"good/rgb24.bmp", -7},
        {"good/rgb24pal.bmp", -7},
        {"good/rgb32.bmp", -7},
        {"good/rgb32bf.bmp", -7},
        {"good/rgb32bfdef.bmp", -7},
        {"questionable/pal1p1.bmp", -11},
        {"questionable/pal2.bmp", -11},
        {"questionable/pal4rletrns.bmp", -11},
        {"questionable/pal8offs.bmp", 1},
        // File size field 26, before the pixel offset.
        {"questionable/pal8os2-hs.bmp", -6},
        {"questionable/pal8os2-sz.bmp", -6},
        {"questionable/pal8os2sp.bmp", 1},
        {"questionable/pal8os2v2-16.bmp", -5},
        {"questionable/pal8os2v2-40sz.bmp", -6},
        {"questionable/pal8os2v2-sz.bmp", -5},
        {"questionable/pal8os2v2.bmp", -5},
        // 300 colours cannot go into the 256 slots; the colour count is checked before the depth.
        {"questionable/pal8oversizepal.bmp", -5},
        {"questionable/rgb24largepal.bmp", -5},
        {"questionable/pal8rletrns.bmp", -8},
        {"questionable/rgb16-231.bmp", -7},
        {"questionable/rgb16faketrns.bmp", -7},
        {"questionable/rgb32-111110.bmp", -7},
        {"questionable/rgb32-xbgr.bmp", -5},
        {"questionable/rgb32fakealpha.bmp", -7},
        {"questionable/rgb32h52.bmp", -5},
        {"questionable/rgba16-4444.bmp", -5},
        {"questionable/rgba32h56.bmp", -5},
        {"related/ba-bm.bmp", -5},
    };
    std::size_t nSeen = 0;
    for (const char* dir : {"good", "questionable", "related"}) {
        for (const auto& entry : std::filesystem::directory_iterator(SuiteFile(dir))) {
            if (entry.path().extension() != ".bmp")
                continue;
            const std::string name = std::string(dir) + "/" + entry.path().filename().string();
            const auto it = expected.find(name);
            ASSERT_NE(it, expected.end()) << "no expected code for " << name;
            ++nSeen;
            CDIB dib;
            const int nResult = dib.Load(entry.path().c_str());
            EXPECT_EQ(nResult, it->second) << name;
            if (nResult == 1) {
                EXPECT_GT(dib.GetWidth(), 0) << name;
                EXPECT_GT(dib.GetHeight(), 0) << name;
                EXPECT_EQ(dib.GetNumColors(), 256) << name;
                EXPECT_EQ(dib.GetBitmapInfoAddress()->bmiHeader.biSize, 40u) << name;
            } else {
                ExpectEmpty(dib);
            }
        }
    }
    EXPECT_EQ(nSeen, expected.size());
}

// The pixels as the platform layer decodes the same file, read through a DIB section.
TEST(CDIB, LoadedPixelsAgreeWithTheLayersDecoding) {
    for (const char* name : {"good/pal8.bmp", "good/pal8-0.bmp", "good/pal8gs.bmp", "good/pal8os2.bmp",
                             "good/pal8topdown.bmp", "good/pal8w124.bmp", "good/pal8w125.bmp",
                             "good/pal8w126.bmp", "good/pal8nonsquare.bmp", "questionable/pal8offs.bmp"}) {
        const std::string path = SuiteFile(name).string();
        CDIB dib;
        ASSERT_EQ(dib.Load(path.c_str()), 1) << name;
        auto hBitmap = static_cast<HBITMAP>(
            LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(hBitmap, nullptr) << name;
        DIBSECTION ds{};
        ASSERT_EQ(GetObject(hBitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
        ASSERT_EQ(dib.GetWidth(), ds.dsBm.bmWidth) << name;
        ASSERT_EQ(dib.GetHeight(), ds.dsBm.bmHeight) << name;
        const auto* pRows = static_cast<const std::uint32_t*>(ds.dsBm.bmBits);
        int nDiffer = 0;
        for (int y = 0; y < dib.GetHeight(); ++y)
            for (int x = 0; x < dib.GetWidth(); ++x) {
                const std::uint32_t rgb = pRows[static_cast<std::size_t>(y) * ds.dsBm.bmWidth + x];
                nDiffer += dib.GetPixelColor(x, y) != RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
            }
        EXPECT_EQ(nDiffer, 0) << name;
        DeleteObject(hBitmap);
    }
}

TEST(CDIB, LoadKeepsTheFilesLayout) {
    const std::vector<RGBQUAD> colors = Ramp(30);
    CDIB dib;
    ASSERT_EQ(LoadBytes(dib, MakeBmp(5, 3, 8, colors, FivePixelRows())), 1);
    EXPECT_EQ(dib.GetWidth(), 5);
    EXPECT_EQ(dib.GetHeight(), 3);
    EXPECT_EQ(dib.GetBitmapInfoAddress()->bmiHeader.biClrUsed, 256u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(dib.GetPixelIndex(x, y), 10 * y + x);
            EXPECT_EQ(dib.GetPixelColor(x, y), SlotColor(colors[static_cast<std::size_t>(10 * y + x)]));
        }
    // The file's slots, then zeros; outside the picture the colour of slot 0.
    EXPECT_EQ(std::memcmp(dib.GetClrTabAddress(), colors.data(), 30 * 4), 0);
    const RGBQUAD q = dib.GetClrTabAddress()[30];
    EXPECT_EQ(q.rgbRed | q.rgbGreen | q.rgbBlue | q.rgbReserved, 0);
    EXPECT_EQ(dib.GetPixelColor(5, 0), SlotColor(colors[0]));
    EXPECT_EQ(dib.GetPixelColor(-1, -1), SlotColor(colors[0]));
    // The pixel area is as long as the file's pixel data, here three rows and 4 bytes more.
    Bytes file = MakeBmp(5, 3, 8, colors, FivePixelRows());
    file.insert(file.end(), {1, 2, 3, 4});
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    ASSERT_EQ(LoadBytes(dib, file), 1);
    EXPECT_EQ(Store(dib).size(), 4u + 1064 + 24 + 4);
}

TEST(CDIB, LoadTurnsTopDownRowsRound) {
    CDIB bottomUp, topDown;
    ASSERT_EQ(LoadBytes(bottomUp, MakeBmp(5, 3, 8, Ramp(30), FivePixelRows())), 1);
    ASSERT_EQ(LoadBytes(topDown, MakeBmp(5, -3, 8, Ramp(30), FivePixelRows(true))), 1);
    EXPECT_EQ(topDown.GetHeight(), 3);
    EXPECT_EQ(Store(topDown), Store(bottomUp));
}

TEST(CDIB, LoadsTheCoreHeaderForm) {
    const std::vector<RGBQUAD> colors = Ramp(256);
    CDIB dib;
    ASSERT_EQ(LoadBytes(dib, MakeBmp(5, 3, 8, colors, FivePixelRows(), true)), 1);
    const BITMAPINFOHEADER& h = dib.GetBitmapInfoAddress()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biClrUsed, 256u);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = dib.GetClrTabAddress()[i];
        EXPECT_EQ(SlotColor(q), SlotColor(colors[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(q.rgbReserved, 0) << i;
    }
    EXPECT_EQ(dib.GetPixelIndex(4, 2), 24);
}

// Broken files: each refused with its code, the picture held before released.
TEST(CDIB, LoadRefusesMalformedFilesAndEndsEmpty) {
    const Bytes good = MakeBmp(5, 3, 8, Ramp(4), FivePixelRows());
    const std::size_t nPixels = 14 + 40 + 16;
    struct Case {
        const char* what;
        Bytes bytes;
        int nExpected;
    };
    std::vector<Case> cases;
    const auto with = [&](const char* what, int nExpected, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({what, b, nExpected});
    };
    cases.push_back({"empty file", {}, -5});
    cases.push_back({"file header cut short", Bytes(good.begin(), good.begin() + 13), -5});
    cases.push_back({"info header cut short", Bytes(good.begin(), good.begin() + 14 + 39), -5});
    with("type other than BM", -5, [](Bytes& b) { b[1] = 'A'; });
    with("header size 41", -5, [](Bytes& b) { Put32(b, 14, 41); });
    with("header size 0", -5, [](Bytes& b) { Put32(b, 14, 0); });
    with("colour table cut short", -5, [&](Bytes& b) {
        Put32(b, 46, 256);
        b.resize(14 + 40 + 100);
    });
    with("257 colours", -5, [](Bytes& b) { Put32(b, 46, 257); });
    with("four thousand million colours", -5, [](Bytes& b) { Put32(b, 46, 0xFFFFFFFF); });
    with("pixel offset past the file size", -6,
         [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); });
    with("file size past the file", -6,
         [](Bytes& b) { Put32(b, 2, static_cast<std::uint32_t>(b.size() + 1)); });
    with("file size four thousand million", -6, [](Bytes& b) { Put32(b, 2, 0xFFFFFFFF); });
    with("pixel offset and size past the file", -6, [](Bytes& b) {
        Put32(b, 2, 0x7FFFFFF0);
        Put32(b, 10, 0x7FFFFF00);
    });
    with("pixel data shorter than the rows", -6, [&](Bytes& b) {
        b.resize(nPixels + 23);
        Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    });
    with("rows longer than the data", -6, [](Bytes& b) { Put32(b, 22, 4); });
    with("width and height that overflow", -6, [](Bytes& b) {
        Put32(b, 18, 0x7FFFFFFF);
        Put32(b, 22, 0x7FFFFFFF);
    });
    with("width 0", -5, [](Bytes& b) { Put32(b, 18, 0); });
    with("negative width", -5, [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-5)); });
    with("height 0", -5, [](Bytes& b) { Put32(b, 22, 0); });
    with("height of the lowest integer", -5, [](Bytes& b) { Put32(b, 22, 0x80000000u); });
    with("4 bits", -11, [](Bytes& b) { Put16(b, 28, 4); });
    with("16 bits", -7, [](Bytes& b) { Put16(b, 28, 16); });
    with("run-length compressed", -8, [](Bytes& b) { Put32(b, 30, BI_RLE8); });
    with("depth checked after the pixels", -6, [&](Bytes& b) {
        Put16(b, 28, 24);
        b.resize(nPixels + 5);
    });
    {
        Bytes core = MakeBmp(5, 3, 8, Ramp(256), FivePixelRows(), true);
        Bytes shortTable(core.begin(), core.begin() + 14 + 12 + 3 * 255);
        Put32(shortTable, 2, static_cast<std::uint32_t>(shortTable.size()));
        cases.push_back({"core colour table cut short", shortTable, -5});
        Bytes zeroWidth = core;
        Put16(zeroWidth, 18, 0);
        cases.push_back({"core width 0", zeroWidth, -5});
    }

    for (const Case& c : cases) {
        CDIB dib;
        EXPECT_EQ(LoadBytes(dib, c.bytes), c.nExpected) << c.what;
        ExpectEmpty(dib);
    }
}

TEST(CDIB, LoadByNameDeniesWritersAndReportsMissingFiles) {
    CDIB dib;
    EXPECT_EQ(dib.Load((std::filesystem::path(DERODE_BINARY_DIR) / "no-such-picture.bmp").c_str()), -1);
    ExpectEmpty(dib);

    const std::string path = (std::filesystem::path(DERODE_BINARY_DIR) / "dib-test-sharing.bmp").string();
    const Bytes bytes = MakeBmp(5, 3, 8, Ramp(4), FivePixelRows());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        // Readers may share the file; a file open for writing cannot be loaded.
        CFile reader;
        ASSERT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
        EXPECT_EQ(dib.Load(path.c_str()), 1);
        CFile writer;
        ASSERT_TRUE(writer.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone));
        EXPECT_EQ(dib.Load(path.c_str()), -1);
        ExpectEmpty(dib);
    }
    std::filesystem::remove(path);
}

// ---- Drawing and pixel work ---------------------------------------------------------------------

TEST(CDIB, DrawPutsThePictureAtThePoint) {
    const std::vector<RGBQUAD> colors = Ramp(30);
    CDIB dib;
    ASSERT_EQ(LoadBytes(dib, MakeBmp(5, 3, 8, colors, FivePixelRows())), 1);
    Canvas canvas(12, 10, RGB(1, 2, 3));
    EXPECT_EQ(dib.Draw(canvas.dc(), 4, 6), 3);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool bInside = x >= 4 && x < 9 && y >= 6 && y < 9;
            const COLORREF cr = bInside ? dib.GetPixelColor(x - 4, y - 6) : RGB(1, 2, 3);
            EXPECT_EQ(canvas.at(x, y), cr) << x << ", " << y;
        }
    EXPECT_EQ(dib.Draw(nullptr, 0, 0), 0);
    CDIB empty;
    empty.Create(0, 0);
    EXPECT_EQ(empty.Draw(canvas.dc(), 0, 0), 0);
}

// A picture whose rows hold index x + 10 * y.
void FillIndexed(CDIB& dib, int nWidth, int nHeight) {
    ASSERT_EQ(dib.Create(nWidth, nHeight), 1);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            *dib.GetPixelAddress(x, y) = static_cast<BYTE>(x + 10 * y);
}

std::vector<std::vector<int>> Indices(CDIB& dib) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(dib.GetHeight()));
    for (int y = 0; y < dib.GetHeight(); ++y)
        for (int x = 0; x < dib.GetWidth(); ++x)
            rows[static_cast<std::size_t>(y)].push_back(dib.GetPixelIndex(x, y));
    return rows;
}

TEST(CDIB, CopyBitsCopiesClipsAndKeepsTransparentBytes) {
    constexpr int F = 99; // the destination's own bytes
    struct Case {
        const char* what;
        int xd, yd, w, h, xs, ys, nTransparent;
        std::vector<std::vector<int>> expected;
    };
    const std::vector<Case> cases = {
        {"whole source",
         1,
         1,
         4,
         3,
         0,
         0,
         -1,
         {{F, F, F, F, F}, {F, 0, 1, 2, 3}, {F, 10, 11, 12, 13}, {F, 20, 21, 22, 23}}},
        {"transparent 0",
         1,
         1,
         4,
         3,
         0,
         0,
         0,
         {{F, F, F, F, F}, {F, F, 1, 2, 3}, {F, 10, 11, 12, 13}, {F, 20, 21, 22, 23}}},
        {"transparent by its low byte",
         0,
         0,
         2,
         2,
         1,
         0,
         0x10B,
         {{1, 2, F, F, F}, {F, 12, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
        {"part of the source",
         3,
         2,
         2,
         2,
         2,
         1,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, 12, 13}, {F, F, F, 22, 23}}},
        {"leaves the destination right and bottom",
         3,
         2,
         4,
         3,
         0,
         0,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, 0, 1}, {F, F, F, 10, 11}}},
        {"starts left of and above the destination",
         -2,
         -1,
         4,
         3,
         0,
         0,
         -1,
         {{12, 13, F, F, F}, {22, 23, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
        {"starts outside the source",
         0,
         0,
         3,
         3,
         -1,
         -2,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, 0, 1, F, F}, {F, F, F, F, F}}},
        {"leaves the source",
         0,
         0,
         9,
         9,
         2,
         1,
         -1,
         {{12, 13, F, F, F}, {22, 23, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
        {"no width",
         0,
         0,
         0,
         3,
         0,
         0,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
        {"negative height",
         0,
         0,
         3,
         -3,
         0,
         0,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
        {"far outside",
         INT_MAX,
         INT_MIN,
         INT_MAX,
         INT_MAX,
         INT_MIN,
         0,
         -1,
         {{F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}, {F, F, F, F, F}}},
    };
    for (const Case& c : cases) {
        CDIB source, dest;
        FillIndexed(source, 4, 3);
        ASSERT_EQ(dest.Create(5, 4), 1);
        std::memset(dest.GetBitsAddress(), F, static_cast<std::size_t>(dest.GetStorageWidth()) * 4);
        source.CopyBits(&dest, c.xd, c.yd, c.w, c.h, c.xs, c.ys, c.nTransparent);
        EXPECT_EQ(Indices(dest), c.expected) << c.what;
    }
    CDIB source;
    FillIndexed(source, 4, 3);
    source.CopyBits(nullptr, 0, 0, 4, 3, 0, 0, -1);
    EXPECT_EQ(Indices(source),
              (std::vector<std::vector<int>>{{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}}));
}

// The whole block as the archive gives it.
Bytes Store(CDIB& dib);

TEST(CDIB, CopyBitsOfWholeRowsMatchesACopyRowByRow) {
    // Seeded random rectangles of whole rows and of parts of rows, between two pictures and within
    // one (where rows overlap), against copying each row in turn, the lowest address first.
    std::mt19937 random(9);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 300; ++round) {
        const int nWidth = 4 * (1 + pick(6)) - (pick(3) == 0 ? pick(4) : 0);
        CDIB source, dest;
        for (CDIB* p : {&source, &dest}) {
            ASSERT_EQ(p->Create(nWidth, 2 + pick(12)), 1);
            for (int i = 0; i < p->GetStorageWidth() * p->GetHeight(); ++i)
                p->GetBitsAddress()[i] = static_cast<BYTE>(random());
        }
        CDIB& target = pick(4) == 0 ? source : dest;
        const bool bWholeRows = pick(3) != 0;
        const int w = bWholeRows ? nWidth : 1 + pick(nWidth);
        const int xs = bWholeRows ? 0 : pick(nWidth - w + 1);
        const int xd = bWholeRows ? 0 : pick(nWidth - w + 1);
        const int h = 1 + pick(std::min(source.GetHeight(), target.GetHeight()));
        const int ys = pick(source.GetHeight() - h + 1);
        const int yd = pick(target.GetHeight() - h + 1);
        const int nTransparent = pick(4) == 0 ? pick(256) : -1;
        // The expected picture, row by row from the rectangle's last row.
        std::vector<BYTE> expected(target.GetBitsAddress(),
                                   target.GetBitsAddress() + target.GetStorageWidth() * target.GetHeight());
        const auto at = [](CDIB& dib, std::vector<BYTE>& bytes, int x, int y) -> BYTE& {
            return bytes[static_cast<std::size_t>(dib.GetPixelAddress(x, y) - dib.GetBitsAddress())];
        };
        std::vector<BYTE> sourceBytes(
            source.GetBitsAddress(), source.GetBitsAddress() + source.GetStorageWidth() * source.GetHeight());
        std::vector<BYTE>& from = &target == &source ? expected : sourceBytes;
        for (int r = h - 1; r >= 0; --r) {
            if (nTransparent == -1) { // a row at once
                std::vector<BYTE> row(static_cast<std::size_t>(w));
                for (int i = 0; i < w; ++i)
                    row[static_cast<std::size_t>(i)] = at(source, from, xs + i, ys + r);
                for (int i = 0; i < w; ++i)
                    at(target, expected, xd + i, yd + r) = row[static_cast<std::size_t>(i)];
                continue;
            }
            for (int i = 0; i < w; ++i) // byte after byte
                if (const BYTE by = at(source, from, xs + i, ys + r); by != nTransparent)
                    at(target, expected, xd + i, yd + r) = by;
        }
        source.CopyBits(&target, xd, yd, w, h, xs, ys, nTransparent);
        ASSERT_EQ(std::vector<BYTE>(target.GetBitsAddress(),
                                    target.GetBitsAddress() + target.GetStorageWidth() * target.GetHeight()),
                  expected)
            << "round " << round;
    }
}

CPalette* MakePalette(CPalette& palette, const std::vector<PALETTEENTRY>& entries) {
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* pLog = reinterpret_cast<LOGPALETTE*>(storage.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = static_cast<WORD>(entries.size());
    std::memcpy(pLog->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    EXPECT_TRUE(palette.CreatePalette(pLog));
    return &palette;
}

TEST(CDIB, MapColorsToTheOwnColoursKeepsEveryPixel) {
    CDIB dib;
    FillIndexed(dib, 7, 5);
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        dib.GetClrTabAddress()[i] = q;
        entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    }
    const auto before = Indices(dib);
    CPalette palette;
    EXPECT_EQ(dib.MapColorsToPalette(MakePalette(palette, entries)), 1);
    EXPECT_EQ(Indices(dib), before);

    // A real picture keeps every colour shown.
    CDIB picture;
    ASSERT_EQ(picture.Load(SuiteFile("good/pal8.bmp").c_str()), 1);
    std::vector<COLORREF> colours;
    entries.clear();
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = picture.GetClrTabAddress()[i];
        entries.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    }
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            colours.push_back(picture.GetPixelColor(x, y));
    CPalette own;
    EXPECT_EQ(picture.MapColorsToPalette(MakePalette(own, entries)), 1);
    std::size_t i = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            ASSERT_EQ(picture.GetPixelColor(x, y), colours[i++]) << x << ", " << y;
}

TEST(CDIB, MapColorsToASmallPaletteReindexesAndBlanksTheRest) {
    CDIB dib;
    ASSERT_EQ(dib.Create(3, 1), 1);
    RGBQUAD* pSlots = dib.GetClrTabAddress();
    pSlots[7] = RGBQUAD{250, 5, 5, 0x44};   // near blue
    pSlots[8] = RGBQUAD{10, 240, 10, 0x55}; // near green
    pSlots[9] = RGBQUAD{0, 0, 200, 0x66};   // near red
    BYTE* p = dib.GetPixelAddress(0, 0);
    p[0] = 9;
    p[1] = 7;
    p[2] = 8;
    CPalette palette;
    MakePalette(palette, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}});
    EXPECT_EQ(dib.MapColorsToPalette(&palette), 1);
    EXPECT_EQ(dib.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(dib.GetPixelIndex(1, 0), 2);
    EXPECT_EQ(dib.GetPixelIndex(2, 0), 1);
    EXPECT_EQ(dib.GetPixelColor(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(SlotColor(pSlots[3]), RGB(0, 0, 0));
    EXPECT_EQ(SlotColor(pSlots[255]), RGB(0, 0, 0));
    // The fourth byte of each slot stays.
    EXPECT_EQ(pSlots[8].rgbReserved, 0x55);

    CPalette none;
    EXPECT_EQ(dib.MapColorsToPalette(nullptr), -10);
    EXPECT_EQ(dib.MapColorsToPalette(&none), -10);
    EXPECT_EQ(dib.GetPixelIndex(1, 0), 2);
}

TEST(CDIB, MappingAgainMatchesMatchingEveryTime) {
    // Seeded random pictures mapped to palettes whose entries change in place, grow and shrink, with
    // their colour tables changed in between: with the last matching kept and without it, the same
    // blocks.
    std::mt19937 random(4);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<PALETTEENTRY> entries(1 + pick(256));
    for (PALETTEENTRY& e : entries)
        e = PALETTEENTRY{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                         static_cast<BYTE>(random()), 0};
    CPalette palette;
    MakePalette(palette, entries);
    CDIB kept, matched;
    for (CDIB* p : {&kept, &matched})
        ASSERT_EQ(p->Create(13, 7), 1);
    for (int step = 0; step < 200; ++step) {
        switch (pick(5)) {
        case 0: { // an entry changes in place
            PALETTEENTRY e{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                           static_cast<BYTE>(random()), 0};
            palette.SetPaletteEntries(static_cast<UINT>(pick(palette.GetEntryCount())), 1, &e);
            break;
        }
        case 1:
            palette.ResizePalette(static_cast<UINT>(1 + pick(256)));
            break;
        case 2: { // a colour of the picture changes
            const int i = pick(256);
            const RGBQUAD q{static_cast<BYTE>(random()), static_cast<BYTE>(random()),
                            static_cast<BYTE>(random()), 0};
            kept.GetClrTabAddress()[i] = q;
            matched.GetClrTabAddress()[i] = q;
            break;
        }
        case 3: // new pixels
            for (int i = 0; i < kept.GetStorageWidth() * kept.GetHeight(); ++i)
                kept.GetBitsAddress()[i] = matched.GetBitsAddress()[i] = static_cast<BYTE>(random());
            break;
        default: // the same again
            break;
        }
        const int nKept = kept.MapColorsToPalette(&palette);
        const int bPrevious = UseColorMatchCache(0);
        const int nMatched = matched.MapColorsToPalette(&palette);
        UseColorMatchCache(bPrevious);
        ASSERT_EQ(nKept, nMatched) << "step " << step;
        ASSERT_EQ(Store(kept), Store(matched)) << "step " << step;
    }
}

// ---- Archives --------------------------------------------------------------------------------------

TEST(CDIB, ArchiveRoundTripGivesTheSameBlock) {
    CDIB dib;
    ASSERT_EQ(dib.Load(SuiteFile("good/pal8.bmp").c_str()), 1);
    const Bytes stored = Store(dib);
    DWORD dwCount = 0;
    std::memcpy(&dwCount, stored.data(), 4);
    EXPECT_EQ(dwCount, stored.size() - 4);
    EXPECT_EQ(std::memcmp(stored.data() + 4, dib.GetBitmapInfoAddress(), dwCount), 0);

    CDIB copy;
    LoadArchive(copy, stored);
    EXPECT_EQ(Store(copy), stored);
    EXPECT_EQ(copy.GetPixelColor(3, 4), dib.GetPixelColor(3, 4));

    // An empty object stores a count of 0, and reading it back changes nothing.
    CDIB empty;
    empty.Create(0, 0);
    const Bytes nothing = Store(empty);
    EXPECT_EQ(nothing, Bytes(4, 0));
    LoadArchive(copy, nothing);
    EXPECT_EQ(Store(copy), stored);
}

TEST(CDIB, ArchiveWithTheClassRecord) {
    CDIB dib;
    FillIndexed(dib, 6, 2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(&dib);
        ar << &dib; // the second time only a reference
    }
    const DWORD n = file.GetLength();
    Bytes bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), n);
    const Bytes record = {0xFF, 0xFF, 0, 0, 4, 0, 'C', 'D', 'I', 'B'};
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin()));
    EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 10 + 4 + 1064 + 16), Store(dib));

    CMemFile in(bytes.data(), n);
    CArchive ar(&in, CArchive::load);
    CDIB* pFirst = nullptr;
    ar >> pFirst;
    CObject* pSecond = ar.ReadObject(RUNTIME_CLASS(CDIB));
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_TRUE(pFirst->IsKindOf(RUNTIME_CLASS(CDIB)));
    EXPECT_EQ(Indices(*pFirst), Indices(dib));
    delete pFirst;
    EXPECT_STREQ(RUNTIME_CLASS(CDIB)->m_lpszClassName, "CDIB");
    EXPECT_EQ(RUNTIME_CLASS(CDIB)->m_wSchema, 0u);
    EXPECT_EQ(CRuntimeClass::FromName("CDIB"), RUNTIME_CLASS(CDIB));
}

// A block that is no valid picture leaves the object as it was and raises an archive error; a
// block read to its end keeps the archive in step for what follows.
TEST(CDIB, ArchiveRefusesHostileBlocks) {
    CDIB good;
    FillIndexed(good, 6, 2);
    const Bytes valid = Store(good); // count, then 1064 + 16 bytes
    struct Case {
        const char* what;
        Bytes bytes;
        int nCause;
    };
    std::vector<Case> cases;
    const auto with = [&](const char* what, int nCause, auto change) {
        Bytes b = valid;
        change(b);
        cases.push_back({what, b, nCause});
    };
    using E = CArchiveException;
    with("block shorter than the colour table", E::genericException, [](Bytes& b) {
        b.resize(4 + 1000);
        Put32(b, 0, 1000);
    });
    with("header size 12", E::genericException, [](Bytes& b) { Put32(b, 4, 12); });
    with("24 bits", E::genericException, [](Bytes& b) { Put16(b, 4 + 14, 24); });
    with("compressed", E::genericException, [](Bytes& b) { Put32(b, 4 + 16, BI_RLE8); });
    with("width 0", E::genericException, [](Bytes& b) { Put32(b, 4 + 4, 0); });
    with("negative height", E::genericException,
         [](Bytes& b) { Put32(b, 4 + 8, static_cast<std::uint32_t>(-2)); });
    with("rows past the block", E::genericException, [](Bytes& b) { Put32(b, 4 + 8, 3); });
    with("huge rows", E::genericException, [](Bytes& b) {
        Put32(b, 4 + 4, 0x7FFFFFFF);
        Put32(b, 4 + 8, 0x7FFFFFFF);
    });
    with("block cut short", E::endOfFile, [](Bytes& b) { b.resize(b.size() - 1); });
    with("count of four thousand million", E::endOfFile, [](Bytes& b) { Put32(b, 0, 0xFFFFFFFF); });

    for (const Case& c : cases) {
        // What follows a refused block that was read to its end is still readable.
        Bytes bytes = c.bytes;
        if (c.nCause == E::genericException)
            bytes.insert(bytes.end(), {0x78, 0x56, 0x34, 0x12});
        CDIB dib;
        const Bytes before = Store(dib);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        int nCause = -1;
        try {
            dib.Serialize(ar);
        } catch (CArchiveException* e) {
            nCause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(nCause, c.nCause) << c.what;
        EXPECT_EQ(Store(dib), before) << c.what;
        if (c.nCause == E::genericException) {
            DWORD dwNext = 0;
            ar >> dwNext;
            EXPECT_EQ(dwNext, 0x12345678u) << c.what;
        }
    }
}

} // namespace
