#include "IcoWriter.h"
#include "Palette.h"
#include "PixelMap.h"

#include "codecs/IcoDecoder.h"

#include <gtest/gtest.h>
#include <sstream>

using icongen::PixelMap;

namespace {

PixelMap parse(const std::string& text) {
    std::istringstream in(text);
    return icongen::parsePixelMap(in, "fixture");
}

std::string repeatedRows(const std::string& row, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += row + "\n";
    }
    return rows;
}

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// What the platform's decoder must see for each pixel: the palette colour, opaque, or a masked pixel.
void expectDecodesTo(const codecs::IconImage& decoded, const PixelMap& map) {
    ASSERT_EQ(decoded.width, map.width);
    ASSERT_EQ(decoded.height, map.height);
    EXPECT_EQ(decoded.bitCount, 4);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const std::size_t i = static_cast<std::size_t>(y) * map.width + x;
            if (map.transparentAt(x, y)) {
                EXPECT_EQ(decoded.mask[i], 1);
                EXPECT_EQ(decoded.pixels[i], 0x00000000u); // black colour bits, so XOR keeps the screen
            } else {
                const icongen::Rgb c = icongen::standardPalette()[map.at(x, y)].rgb;
                EXPECT_EQ(decoded.mask[i], 0);
                EXPECT_EQ(decoded.pixels[i], 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b);
            }
        }
    }
}

} // namespace

// Widths of 5 and 9 pixels leave partial bytes and padding in both the colour rows and the mask rows;
// the rows differ top to bottom so a top-down slip shows.
TEST(IcoWriter, ImagesDecodeWithTheirColoursAndMasks) {
    const std::vector<PixelMap> images{
        parse("5x3\nKrgyb\nmcL.D\n.RGYB\n"),
        parse("9x2\nMCW.KKKK.\n.........\n"),
        parse("16x16\n" + std::string(16, 'W') + "\n" + repeatedRows(std::string(16, '.'), 15)),
    };
    const std::vector<std::uint8_t> file = icongen::encodeIcon(images);

    const auto directory = codecs::readIconDirectory(file);
    ASSERT_TRUE(directory.ok()) << directory.error();
    ASSERT_EQ(directory->entries.size(), images.size());
    std::size_t expectedEnd = icongen::kIconDirSize + icongen::kIconDirEntrySize * images.size();
    for (std::size_t n = 0; n < images.size(); ++n) {
        SCOPED_TRACE(n);
        const codecs::IconEntry& entry = directory->entries[n];
        EXPECT_EQ(entry.width, images[n].width);
        EXPECT_EQ(entry.height, images[n].height);
        EXPECT_EQ(entry.colorCount, 16);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, 4);
        EXPECT_EQ(entry.imageOffset, expectedEnd);
        // The bitmap header states the doubled height and the depth itself.
        EXPECT_EQ(u32At(file, entry.imageOffset + 8), static_cast<std::uint32_t>(2 * images[n].height));
        EXPECT_EQ(file[entry.imageOffset + 14], 4);
        const std::size_t rows =
            icongen::paddedRowBytes(images[n].width, 4) + icongen::paddedRowBytes(images[n].width, 1);
        EXPECT_EQ(entry.bytesInResource, 40 + 64 + rows * images[n].height);
        expectedEnd += entry.bytesInResource;

        const auto decoded = codecs::decodeIconEntry(file, entry);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        expectDecodesTo(*decoded, images[n]);
    }
    EXPECT_EQ(file.size(), expectedEnd);
}

TEST(IcoWriter, SideOf256IsWrittenAsZero) {
    const std::vector<PixelMap> images{parse("256x1\n" + std::string(256, 'G') + "\n")};
    const std::vector<std::uint8_t> file = icongen::encodeIcon(images);
    EXPECT_EQ(file[6], 0);
    EXPECT_EQ(file[7], 1);
    const auto decoded = codecs::decodeIcon(file, 0, 0, 32);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    expectDecodesTo(*decoded, images[0]);
}
