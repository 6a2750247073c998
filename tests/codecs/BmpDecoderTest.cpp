#include "codecs/BmpDecoder.h"

#include "BmpFixture.h"
#include "StbPeer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

using codecs::BmpImage;
using codecs::decodeBmp;

namespace {

std::uint32_t peerRgb(const PeerImage& peer, std::size_t i) {
    return (std::uint32_t{peer.rgba[i * 4]} << 16) | (std::uint32_t{peer.rgba[i * 4 + 1]} << 8) |
           peer.rgba[i * 4 + 2];
}

// Compares with the peer where it decodes the file. The peer has no run-length decoding and refuses a
// colour table in a file deeper than 8 bits; for those the comparison with rgb24.bmp speaks. It turns
// a fourth byte that is 0 everywhere into opaque, so alpha is compared only where ours is not all 0.
void expectSameAsPeer(const std::filesystem::path& path, const BmpImage& ours) {
    const auto peer = decodeWithPeer(readBytes(path));
    if (!peer) {
        return;
    }
    ASSERT_EQ(peer->width, ours.width) << path;
    ASSERT_EQ(peer->height, ours.height) << path;
    const bool compareAlpha =
        std::any_of(ours.alpha.begin(), ours.alpha.end(), [](auto a) { return a != 0; });
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        ASSERT_EQ(peerRgb(*peer, i), ours.pixels[i]) << path << " pixel " << i;
        if (compareAlpha) {
            ASSERT_EQ(peer->rgba[i * 4 + 3], ours.alpha[i]) << path << " alpha " << i;
        }
    }
}

// A channel value survives storing in `bits` bits and widening back.
bool representable(std::uint32_t value, int bits) {
    const std::uint32_t top = (value >> (8 - bits)) << (8 - bits);
    std::uint32_t wide = 0;
    for (int k = 0; k < 8; k += bits) {
        wide |= top >> k;
    }
    return wide == value;
}

bool representableIn(const BmpImage& image, const std::string& name, std::uint32_t rgb) {
    if (image.bitCount <= 8) {
        const auto end = image.colorTable.begin() + image.colorsInFile;
        return std::find(image.colorTable.begin(), end, rgb) != end;
    }
    if (image.bitCount == 16) {
        const int greenBits = name.find("565") != std::string::npos ? 6 : 5;
        return representable(rgb >> 16 & 0xFF, 5) && representable(rgb >> 8 & 0xFF, greenBits) &&
               representable(rgb & 0xFF, 5);
    }
    return true;
}

} // namespace

TEST(BmpSuite, GoodFilesDecodeAsThePeerDoes) {
    for (const auto& path : filesIn("bmpsuite/good", ".bmp")) {
        const auto image = codecs::decodeBmpFile(path);
        ASSERT_TRUE(image.ok()) << image.error();
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
        expectSameAsPeer(path, image.value());
    }
}

// Every file shows the picture of rgb24.bmp; where a file's format can hold a colour exactly, the
// pixel must be that colour. The grey files hold a grey version of the picture and are left out.
TEST(BmpSuite, GoodFilesAgreeWithTheTrueColourFileWhereTheyCanHoldItsColours) {
    const auto reference = codecs::decodeBmpFile(testDataFile("bmpsuite/good/rgb24.bmp"));
    ASSERT_TRUE(reference.ok()) << reference.error();
    for (const auto& path : filesIn("bmpsuite/good", ".bmp")) {
        const std::string name = path.filename().string();
        const auto image = codecs::decodeBmpFile(path);
        ASSERT_TRUE(image.ok()) << image.error();
        if (name.find("gs") != std::string::npos || image->width != reference->width ||
            image->height != reference->height) {
            continue;
        }
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            const std::uint32_t expected = reference->pixels[i];
            if (representableIn(image.value(), name, expected)) {
                ASSERT_EQ(expected, image->pixels[i]) << name << " pixel " << i;
            }
        }
    }
}

// Questionable files may be refused, never misread. Ours decodes all but two; where the peer decodes
// one too, the pixels agree, except pal8os2sp, whose short palette the peer reads as a full one,
// running into the pixel data.
TEST(BmpSuite, QuestionableAndRelatedFilesDecodeOrAreRefused) {
    const std::set<std::string> refused = {"pal2.bmp", "ba-bm.bmp"};
    auto files = filesIn("bmpsuite/questionable", ".bmp");
    const auto related = filesIn("bmpsuite/related", ".bmp");
    files.insert(files.end(), related.begin(), related.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const auto image = codecs::decodeBmpFile(path);
        if (refused.count(name)) {
            EXPECT_FALSE(image.ok()) << name;
            EXPECT_NE(image.error().find(name), std::string::npos) << image.error();
            continue;
        }
        ASSERT_TRUE(image.ok()) << image.error();
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
        if (name != "pal8os2sp.bmp") {
            expectSameAsPeer(path, image.value());
        }
    }
}

TEST(BmpSuite, ShortOs2PaletteEndsAtThePixelOffset) {
    const auto image = codecs::decodeBmpFile(testDataFile("bmpsuite/questionable/pal8os2sp.bmp"));
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_LT(image->colorsInFile, 256);
    const auto full = codecs::decodeBmpFile(testDataFile("bmpsuite/good/pal8os2.bmp"));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->pixels, image->pixels);
}

// ---- fixtures of our own ------------------------------------------------------------------------

namespace {

BmpSpec eightBit(int width, int height) {
    BmpSpec s;
    s.width = width;
    s.height = height;
    s.palette = {0x000000, 0xFFFFFF};
    const int stride = (width + 3) / 4 * 4;
    s.pixels.assign(static_cast<std::size_t>(stride) * std::abs(height), 1);
    return s;
}

template <typename F> std::vector<std::uint8_t> edited(BmpSpec s, F edit) {
    edit(s);
    return makeBmp(s);
}

template <typename F> std::vector<std::uint8_t> cut(std::vector<std::uint8_t> file, F edit) {
    edit(file);
    return file;
}

struct MalformedCase {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* reasonMentions;
};

} // namespace

TEST(BmpDecoder, MalformedFilesFailWithAReason) {
    const auto good = makeBmp(eightBit(2, 2));
    const MalformedCase cases[] = {
        {"empty file", {}, "too short"},
        {"file header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 13), "too short"},
        {"wrong signature", cut(good, [](auto& f) { f[1] = 'X'; }), "BM"},
        {"info header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), "truncated"},
        {"unknown header size", edited(eightBit(2, 2), [](auto& s) { s.headerSize = 200; }), "header size"},
        {"zero width", edited(eightBit(2, 2), [](auto& s) { s.width = 0; }), "no pixels"},
        {"negative width", edited(eightBit(2, 2), [](auto& s) { s.width = -2; }), "no pixels"},
        {"zero height", edited(eightBit(2, 2), [](auto& s) { s.height = 0; }), "no pixels"},
        {"absurd width", edited(eightBit(2, 2), [](auto& s) { s.width = 100000; }), "exceeds"},
        {"too many pixels", edited(eightBit(2, 2), [](auto& s) { s.width = s.height = 16384; }), "exceeds"},
        {"most negative height", edited(eightBit(2, 2), [](auto& s) { s.height = INT_MIN; }), "exceeds"},
        {"two planes", edited(eightBit(2, 2), [](auto& s) { s.planes = 2; }), "plane"},
        {"2 bits per pixel", edited(eightBit(2, 2), [](auto& s) { s.bitCount = 2; }), "2 bits"},
        {"7 bits per pixel", edited(eightBit(2, 2), [](auto& s) { s.bitCount = 7; }), "depth"},
        {"RLE8 at 4 bits", edited(eightBit(2, 2), [](auto& s) { s.bitCount = 4, s.compression = 1; }),
         "RLE8"},
        {"RLE stored top-down", edited(eightBit(2, 2), [](auto& s) { s.height = -2, s.compression = 1; }),
         "top-down"},
        {"bit fields at 24 bits", edited(eightBit(2, 2), [](auto& s) { s.bitCount = 24, s.compression = 3; }),
         "bit fields"},
        {"bit masks missing",
         cut(edited(eightBit(2, 2), [](auto& s) { s.bitCount = 16, s.compression = 3, s.palette.clear(); }),
             [](auto& f) { f.resize(14 + 40 + 6); }),
         "masks"},
        {"JPEG payload", edited(eightBit(2, 2), [](auto& s) { s.compression = 4; }), "JPEG"},
        {"unknown compression", edited(eightBit(2, 2), [](auto& s) { s.compression = 9; }), "compression"},
        {"OS/2 Huffman data", edited(eightBit(2, 2), [](auto& s) { s.headerSize = 64, s.compression = 3; }),
         "Huffman"},
        {"OS/2 header with bit masks",
         edited(eightBit(2, 2), [](auto& s) { s.headerSize = 24, s.bitCount = 16, s.compression = 6; }),
         "OS/2"},
        // The masks were read at offset 40 of a 21-byte header, past the end of this file (fuzzing).
        {"short OS/2 header with bit masks",
         {0x42, 0x4D, 0x36, 0x40, 0,    0, 1, 0, 0, 0, 0,    0, 0, 0, 0x15, 0, 0,   0,
          0x7F, 0,    0,    0,    0x38, 0, 0, 0, 1, 0, 0x10, 0, 6, 0, 0,    0, 0x94},
         "OS/2"},
        {"pixel offset past the end", edited(eightBit(2, 2), [](auto& s) { s.pixelOffset = 5000; }),
         "beyond"},
        {"pixel offset inside the header", edited(eightBit(2, 2), [](auto& s) { s.pixelOffset = 20; }),
         "inside"},
        {"pixel data one byte short", cut(good, [](auto& f) { f.resize(f.size() - 3); }), "pixel data"},
        {"no room for the colour table", edited(eightBit(2, 2), [](auto& s) { s.pixelOffset = 14 + 40; }),
         "colour table"},
    };
    for (const auto& c : cases) {
        const auto image = decodeBmp(c.file);
        ASSERT_FALSE(image.ok()) << c.what;
        EXPECT_NE(image.error().find(c.reasonMentions), std::string::npos) << c.what << ": " << image.error();
    }
}

namespace {

struct RleCase {
    const char* what;
    int bitCount;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> topDownIndices; // 4 x 2
};

} // namespace

// Run-length data of a 4 x 2 picture; stored rows start at the bottom. Whatever the codes say, nothing
// lands outside its row or the picture, and pixels no code reaches keep index 0.
TEST(BmpDecoder, RunLengthCodesStayInsideTheirRowAndThePicture) {
    const RleCase cases[] = {
        {"run clipped at the row end", 8, {10, 1, 0, 0, 4, 2, 0, 1}, {2, 2, 2, 2, 1, 1, 1, 1}},
        {"literal clipped at the row end", 8, {0, 6, 1, 2, 3, 1, 2, 3, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 2, 3, 1}},
        {"move within the picture", 8, {0, 2, 1, 1, 2, 3, 0, 1}, {0, 3, 3, 0, 0, 0, 0, 0}},
        {"move past the picture ends it", 8, {2, 1, 0, 2, 0, 5, 4, 3, 0, 1}, {0, 0, 0, 0, 1, 1, 0, 0}},
        {"move past the row end", 8, {0, 2, 200, 0, 3, 2, 0, 0, 1, 3, 0, 1}, {3, 0, 0, 0, 0, 0, 0, 0}},
        {"rows past the top are dropped",
         8,
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 3},
         {2, 2, 2, 2, 1, 1, 1, 1}},
        {"literal cut off by the end of data", 8, {0, 5, 1, 2}, {0, 0, 0, 0, 1, 2, 0, 0}},
        {"data ends inside an escape", 8, {3, 1, 0}, {0, 0, 0, 0, 1, 1, 1, 0}},
        {"move cut off by the end of data", 8, {1, 1, 0, 2, 1}, {0, 0, 0, 0, 1, 0, 0, 0}},
        {"4-bit runs alternate nibbles",
         4,
         {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1},
         {3, 1, 2, 0, 1, 2, 1, 2}},
        {"4-bit literal clipped", 4, {0, 6, 0x12, 0x31, 0x23, 0, 0, 1}, {0, 0, 0, 0, 1, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        BmpSpec s;
        s.width = 4;
        s.height = 2;
        s.bitCount = static_cast<std::uint16_t>(c.bitCount);
        s.compression = c.bitCount == 8 ? 1 : 2;
        s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        s.pixels = c.data;
        const auto image = decodeBmp(makeBmp(s));
        ASSERT_TRUE(image.ok()) << c.what << ": " << image.error();
        EXPECT_EQ(c.topDownIndices, image->indices) << c.what;
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            EXPECT_EQ(image->colorTable[image->indices[i]], image->pixels[i]) << c.what;
        }
    }
}

TEST(BmpDecoder, IndicesPastTheColourTableShowBlack) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    s.colorsUsed = 2;
    s.palette = {0xFF0000, 0x00FF00};
    s.pixels = {1, 200, 0, 0};
    const auto image = decodeBmp(makeBmp(s));
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(2, image->colorsInFile);
    EXPECT_EQ(256u, image->colorTable.size());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 200, 0}), image->indices);
    EXPECT_EQ((std::vector<std::uint32_t>{0x00FF00, 0x000000, 0xFF0000}), image->pixels);
}

namespace {

struct LayoutCase {
    const char* what;
    BmpSpec spec;
    std::vector<std::uint32_t> topDownPixels;
    std::vector<std::uint8_t> alpha;
};

BmpSpec spec(std::uint32_t headerSize, int w, int h, int bits, std::uint32_t compression,
             std::vector<std::uint32_t> masks, std::vector<std::uint32_t> palette,
             std::vector<std::uint8_t> pixels) {
    BmpSpec s;
    s.headerSize = headerSize;
    s.width = w;
    s.height = h;
    s.bitCount = static_cast<std::uint16_t>(bits);
    s.compression = compression;
    s.masks = std::move(masks);
    s.palette = std::move(palette);
    s.pixels = std::move(pixels);
    return s;
}

} // namespace

// Bit order, byte order, row padding, row order and channel scaling, each on a picture of a few pixels.
TEST(BmpDecoder, DecodesEachDepthAndHeaderForm) {
    constexpr std::uint32_t W = 0xFFFFFF;
    const LayoutCase cases[] = {
        {"1 bit, bottom-up, padded rows",
         spec(40, 3, 2, 1, 0, {}, {0, W}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         {0, W, 0, W, 0, W},
         {}},
        {"4 bits, high nibble first",
         spec(40, 3, 1, 4, 0, {}, {0, 0x111111, 0x222222, 0x333333}, {0x12, 0x30, 0, 0}),
         {0x111111, 0x222222, 0x333333},
         {}},
        {"8 bits, top-down",
         spec(40, 2, -2, 8, 0, {}, {0, 0x0000FF, 0x00FF00}, {1, 2, 0, 0, 2, 1, 0, 0}),
         {0x0000FF, 0x00FF00, 0x00FF00, 0x0000FF},
         {}},
        {"8 bits, 12-byte header with 3-byte palette",
         spec(12, 2, 1, 8, 0, {}, {0x102030, 0x405060}, {1, 0, 0, 0}),
         {0x405060, 0x102030},
         {}},
        {"8 bits, 16-byte OS/2 header",
         spec(16, 2, 1, 8, 0, {}, {0x102030, 0x405060}, {1, 0, 0, 0}),
         {0x405060, 0x102030},
         {}},
        {"24 bits, blue first, padded",
         spec(40, 2, 1, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0}),
         {0x030201, 0x060504},
         {}},
        {"16 bits, 5-5-5 widened",
         spec(40, 2, 1, 16, 0, {}, {}, {0xFF, 0x7F, 0x00, 0x40}),
         {W, 0x840000},
         {}},
        {"16 bits, 5-6-5 fields",
         spec(40, 2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0x00, 0xF8, 0x00, 0x04}),
         {0xFF0000, 0x008200},
         {}},
        {"32 bits, fourth byte kept as alpha",
         spec(40, 2, 1, 32, 0, {}, {}, {1, 2, 3, 0x80, 4, 5, 6, 0}),
         {0x030201, 0x060504},
         {0x80, 0}},
        {"32 bits, fields in reverse order",
         spec(40, 1, 1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {}, {0x11, 0x22, 0x33, 0}),
         {0x112233},
         {}},
        {"16 bits, v5 header with 4-4-4-4 fields",
         spec(124, 1, 1, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, {}, {0x5A, 0xF3, 0, 0}),
         {0x3355AA},
         {0xFF}},
        {"32 bits, alpha bit fields after the header",
         spec(40, 1, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, {1, 2, 3, 0x40}),
         {0x030201},
         {0x40}},
    };
    for (const auto& c : cases) {
        const auto image = decodeBmp(makeBmp(c.spec));
        ASSERT_TRUE(image.ok()) << c.what << ": " << image.error();
        EXPECT_EQ(c.topDownPixels, image->pixels) << c.what;
        EXPECT_EQ(c.alpha, image->alpha) << c.what;
    }
}

TEST(BmpDecoder, BitmapsWithoutFileHeader) {
    auto withTwoColours = spec(40, 2, 1, 8, 0, {}, {0x112233, 0x445566}, {1, 0, 0, 0});
    withTwoColours.colorsUsed = 2;
    const auto packed = makeDib(withTwoColours);
    const auto image = codecs::decodePackedDib(packed);
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ((std::vector<std::uint32_t>{0x445566, 0x112233}), image->pixels);

    // A table of palette indices: two bytes an entry, each pixel naming the palette index.
    std::vector<std::uint8_t> info(packed.begin(), packed.begin() + 40);
    putLe(info, 7, 2);
    putLe(info, 300, 2);
    const std::vector<std::uint8_t> bits = {1, 0, 0, 0};
    const auto indexed = codecs::decodeDib(info, bits, codecs::DibColors::PaletteIndices);
    ASSERT_TRUE(indexed.ok()) << indexed.error();
    EXPECT_EQ((std::vector<std::uint32_t>{300, 7}), indexed->pixels);

    auto huge = packed;
    huge[32] = huge[33] = huge[34] = huge[35] = 0xFF; // 4 Gi colours
    EXPECT_NE(codecs::decodePackedDib(huge).error().find("colour table"), std::string::npos);
    EXPECT_FALSE(codecs::decodeDib(std::span(info).first(41), bits, codecs::DibColors::PaletteIndices).ok());
}

TEST(BmpDecoder, UnreadableFileNamesThePath) {
    const auto image = codecs::decodeBmpFile("/nonexistent/picture.bmp");
    ASSERT_FALSE(image.ok());
    EXPECT_NE(image.error().find("/nonexistent/picture.bmp"), std::string::npos);
}
