#include "codecs/IcoDecoder.h"

#include "BmpFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using codecs::IconDirectory;
using codecs::IconEntry;
using codecs::IconImage;

namespace {

std::uint32_t alphaOf(std::uint32_t argb) {
    return argb >> 24;
}

// Top-left red, top-right green, bottom-left blue, bottom-right transparent, all others opaque.
// Pixels within `seam` of the centre lines are not looked at.
void expectQuadrants(const IconImage& icon, const std::string& what, int seam) {
    const int half = icon.width / 2;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            if (std::abs(2 * x + 1 - icon.width) < 2 * seam || std::abs(2 * y + 1 - icon.height) < 2 * seam) {
                continue;
            }
            const std::size_t i = static_cast<std::size_t>(y) * icon.width + x;
            const bool right = x >= half;
            const bool bottom = y >= half;
            if (right && bottom) {
                ASSERT_EQ(0u, alphaOf(icon.pixels[i])) << what << " at " << x << "," << y;
                ASSERT_EQ(1, icon.mask[i]) << what << " at " << x << "," << y;
                continue;
            }
            const std::uint32_t expected = bottom ? 0xFF0000FF : right ? 0xFF00FF00 : 0xFFFF0000;
            ASSERT_EQ(expected, icon.pixels[i]) << what << " at " << x << "," << y;
            ASSERT_EQ(0, icon.mask[i]) << what << " at " << x << "," << y;
        }
    }
}

} // namespace

TEST(IconFiles, EveryImageShowsItsQuadrants) {
    for (const auto& path : filesIn("icons", ".ico")) {
        const std::string name = path.filename().string();
        if (name.find("quad") == std::string::npos) {
            continue;
        }
        const auto file = readBytes(path);
        const auto directory = codecs::readIconDirectory(file);
        ASSERT_TRUE(directory.ok()) << name << ": " << directory.error();
        for (const auto& entry : directory->entries) {
            const auto icon = codecs::decodeIconEntry(file, entry);
            const std::string what = name + " " + std::to_string(entry.width);
            ASSERT_TRUE(icon.ok()) << what << ": " << icon.error();
            ASSERT_EQ(entry.width, icon->width);
            // Pillow scales its largest image down for the smaller sizes, with a filter whose ringing
            // colours a few pixels either side of the seams; the quadrants hold beyond them.
            const bool resampled = name.starts_with("pil") && entry.width < 48;
            expectQuadrants(icon.value(), what, resampled ? entry.width / 4 : 0);
        }
    }
}

TEST(IconFiles, MonochromeIconIsOpaqueBlackAndWhite) {
    const auto icon = codecs::decodeIconFile(testDataFile("icons/icotool-bw-1bpp.ico"), 0, 0, 32);
    ASSERT_TRUE(icon.ok()) << icon.error();
    ASSERT_EQ(32, icon->width);
    EXPECT_EQ(1, icon->bitCount);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 32 + x;
            const bool black = (x < 16) == (y < 16);
            ASSERT_EQ(black ? 0xFF000000 : 0xFFFFFFFF, icon->pixels[i]) << x << "," << y;
            ASSERT_EQ(0, icon->mask[i]);
        }
    }
}

TEST(IconFiles, DirectoryStatesSizesDepthsAndStorage) {
    const auto file = readBytes(testDataFile("icons/icotool-quad-png.ico"));
    const auto directory = codecs::readIconDirectory(file);
    ASSERT_TRUE(directory.ok()) << directory.error();
    ASSERT_EQ(2u, directory->entries.size());
    EXPECT_EQ(48, directory->entries[0].width);
    EXPECT_EQ(32, directory->entries[0].imageBitCount);
    EXPECT_EQ(16, directory->entries[1].width);
    EXPECT_EQ(4, directory->entries[1].imageBitCount);
    const auto png = codecs::decodeIconEntry(file, directory->entries[0]);
    ASSERT_TRUE(png.ok()) << png.error();
    EXPECT_TRUE(png->storedAsPng);
    EXPECT_FALSE(codecs::decodeIconEntry(file, directory->entries[1])->storedAsPng);
}

namespace {

struct ChoiceCase {
    const char* file;
    int cx;
    int cy;
    int expectedSize;
};

IconEntry entry(int size, int bitCount, int colorCount = 0, int imageBitCount = 0) {
    IconEntry e;
    e.width = e.height = size;
    e.bitCount = bitCount;
    e.colorCount = colorCount;
    e.imageBitCount = imageBitCount;
    return e;
}

} // namespace

// Without a size the first image's size is asked; otherwise the closest not larger, else the smallest.
TEST(IconChoice, SizeIsTheClosestNotAboveTheAskedOne) {
    const ChoiceCase cases[] = {
        {"icotool-quad-png.ico", 0, 0, 48},    {"icotool-quad-png.ico", 16, 16, 16},
        {"icotool-quad-png.ico", 32, 32, 16},  {"icotool-quad-png.ico", 48, 48, 48},
        {"icotool-quad-png.ico", 64, 64, 48},  {"icotool-quad-png.ico", 8, 8, 16},
        {"magick-quad-multi.ico", 0, 0, 16},   {"magick-quad-multi.ico", 32, 32, 32},
        {"magick-quad-multi.ico", 40, 40, 32}, {"pil-quad.ico", 24, 24, 16},
    };
    for (const auto& c : cases) {
        const auto icon =
            codecs::decodeIconFile(testDataFile(std::string("icons/") + c.file), c.cx, c.cy, 32);
        ASSERT_TRUE(icon.ok()) << icon.error();
        EXPECT_EQ(c.expectedSize, icon->width) << c.file << " asked " << c.cx << "x" << c.cy;
    }
}

TEST(IconChoice, DepthFollowsTheDisplay) {
    IconDirectory directory;
    directory.entries = {entry(16, 32), entry(32, 4), entry(32, 8), entry(32, 32), entry(32, 8)};
    EXPECT_EQ(3, codecs::chooseIconEntry(directory, 32, 32, 32)); // the display's depth
    EXPECT_EQ(2, codecs::chooseIconEntry(directory, 32, 32, 8));  // first of two equal ones
    EXPECT_EQ(2, codecs::chooseIconEntry(directory, 32, 32, 16)); // deepest not above
    EXPECT_EQ(1, codecs::chooseIconEntry(directory, 32, 32, 1));  // all above: the shallowest
    EXPECT_EQ(0, codecs::chooseIconEntry(directory, 16, 16, 8));  // size comes before depth

    // Entries without a bit count: the image's own header, else the colour count.
    directory.entries = {entry(32, 0, 0, 32), entry(32, 0, 16), entry(32, 0, 0, 8)};
    EXPECT_EQ(1, codecs::chooseIconEntry(directory, 32, 32, 4));
    EXPECT_EQ(2, codecs::chooseIconEntry(directory, 32, 32, 8));
    EXPECT_EQ(0, codecs::chooseIconEntry(directory, 32, 32, 32));
}

namespace {

// A one-image icon file around `image`, stated as `size` pixels square.
std::vector<std::uint8_t> iconFile(const std::vector<std::uint8_t>& image, int size) {
    std::vector<std::uint8_t> file;
    putLe(file, 0, 2);
    putLe(file, 1, 2);
    putLe(file, 1, 2);
    file.push_back(static_cast<std::uint8_t>(size));
    file.push_back(static_cast<std::uint8_t>(size));
    putLe(file, 0, 2);
    putLe(file, 1, 2);
    putLe(file, 32, 2);
    putLe(file, image.size(), 4);
    putLe(file, 22, 4);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// A 2 x 1 icon bitmap of 32 bits: colour row, then the mask row (bits 1 0: left pixel transparent).
std::vector<std::uint8_t> twoPixelIcon(std::uint8_t leftAlpha, std::uint8_t rightAlpha) {
    BmpSpec s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 32;
    s.pixels = {0x11, 0x22, 0x33, leftAlpha, 0x44, 0x55, 0x66, rightAlpha, 0x80, 0, 0, 0};
    return makeDib(s);
}

template <typename F> std::vector<std::uint8_t> changed(std::vector<std::uint8_t> bytes, F change) {
    change(bytes);
    return bytes;
}

} // namespace

TEST(IconImage, AlphaComesFromTheDataUnlessItIsAllZero) {
    const auto masked = codecs::decodeIconImage(twoPixelIcon(0, 0));
    ASSERT_TRUE(masked.ok()) << masked.error();
    EXPECT_EQ((std::vector<std::uint32_t>{0x00332211, 0xFF665544}), masked->pixels);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0}), masked->mask);

    const auto ownAlpha = codecs::decodeIconImage(twoPixelIcon(0x80, 0));
    ASSERT_TRUE(ownAlpha.ok()) << ownAlpha.error();
    EXPECT_EQ((std::vector<std::uint32_t>{0x80332211, 0x00665544}), ownAlpha->pixels);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0}), ownAlpha->mask);
}

TEST(IconDirectory, ZeroSizeMeans256) {
    auto file = iconFile(twoPixelIcon(0, 0), 0);
    const auto directory = codecs::readIconDirectory(file);
    ASSERT_TRUE(directory.ok()) << directory.error();
    EXPECT_EQ(256, directory->entries[0].width);
    EXPECT_EQ(256, directory->entries[0].height);
    // The stored image is 2 x 1, which disagrees with the entry.
    EXPECT_NE(codecs::decodeIconEntry(file, directory->entries[0]).error().find("entry says"),
              std::string::npos);
}

namespace {

struct MalformedIcon {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* reasonMentions;
};

void setLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

TEST(IconDirectory, MalformedFilesFailWithAReason) {
    // One 32 x 32 image of 24 bits whose bitmap header starts at 22.
    const auto good = readBytes(testDataFile("icons/icotool-quad-24bpp.ico"));
    const auto png = readBytes(testDataFile("icons/pil-quad.ico"));
    const auto small = iconFile(twoPixelIcon(0, 0), 2);
    const std::uint32_t pngOffset = png[18] | (std::uint32_t{png[19]} << 8) | (std::uint32_t{png[20]} << 16);
    const MalformedIcon cases[] = {
        {"empty", {}, "too short"},
        {"directory cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "truncated"},
        {"reserved field set", changed(good, [](auto& b) { b[0] = 1; }), "not an icon"},
        {"cursor file", changed(good, [](auto& b) { b[2] = 2; }), "cursor"},
        {"no images", changed(good, [](auto& b) { b[4] = 0; }), "no images"},
        {"more entries than the file holds", changed(good, [](auto& b) { b[4] = 250; }), "truncated"},
        {"image past the end",
         changed(good, [](auto& b) { setLe32(b, 18, static_cast<std::uint32_t>(b.size())); }),
         "does not lie"},
        {"image inside the directory", changed(good, [](auto& b) { setLe32(b, 18, 6); }), "does not lie"},
        {"image of no bytes", changed(good, [](auto& b) { setLe32(b, 14, 0); }), "does not lie"},
        {"entry size disagrees", changed(good, [](auto& b) { b[6] = 16; }), "entry says"},
        {"odd bitmap height", changed(good, [](auto& b) { setLe32(b, 22 + 8, 63); }), "even"},
        {"compressed bitmap", changed(small, [](auto& b) { b[22 + 14] = 8, setLe32(b, 22 + 16, 1); }),
         "uncompressed"},
        {"bitmap of unknown header size", changed(good, [](auto& b) { setLe32(b, 22, 7); }), "header size"},
        {"mask missing", changed(small, [](auto& b) { b.resize(b.size() - 4), setLe32(b, 14, 40 + 8); }),
         "mask rows need"},
        {"colour table past the image",
         changed(small, [](auto& b) { b[22 + 14] = 8, setLe32(b, 22 + 32, 5000); }), "colour table"},
        {"corrupt PNG data", changed(png, [&](auto& b) { b[pngOffset + 40] ^= 0xFF; }), "PNG"},
        {"PNG cut short", changed(png, [](auto& b) { setLe32(b, 14, 60); }), "truncated"},
    };
    for (const auto& c : cases) {
        const auto icon = codecs::decodeIcon(c.file, 0, 0, 32);
        ASSERT_FALSE(icon.ok()) << c.what;
        EXPECT_NE(icon.error().find(c.reasonMentions), std::string::npos) << c.what << ": " << icon.error();
    }
}
