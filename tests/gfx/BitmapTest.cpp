#include "gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace gfx;

namespace {

TEST(Bitmap, PixelsOutsideReadZeroAndIgnoreWrites) {
    for (PixelFormat format : {PixelFormat::Rgb32, PixelFormat::Indexed8}) {
        Bitmap b(3, 2, format);
        b.fill(0x00ABCDEF);
        const std::uint32_t filled = format == PixelFormat::Rgb32 ? 0x00ABCDEF : 0xEF;
        EXPECT_EQ(b.pixel(2, 1), filled);
        for (const IntPoint p :
             {IntPoint{-1, 0}, IntPoint{3, 0}, IntPoint{0, 2}, IntPoint{INT_MIN, INT_MAX}}) {
            b.setPixel(p.x, p.y, 1);
            EXPECT_EQ(b.pixel(p.x, p.y), 0u);
        }
        for (std::size_t i = 0; i < b.bytes().size(); ++i)
            EXPECT_EQ(b.bytes()[i],
                      format == PixelFormat::Rgb32 ? (0x00ABCDEFu >> (8 * (i % 4))) & 0xFF : 0xEFu);
    }
}

TEST(Bitmap, RowsMatchTheFormatAndTheSurface) {
    Bitmap colour(5, 3, PixelFormat::Rgb32);
    colour.setPixel(4, 2, 0x123456);
    EXPECT_EQ(colour.row32(2).size(), 5u);
    EXPECT_EQ(colour.row32(2)[4], 0x123456u);
    EXPECT_TRUE(colour.row8(0).empty());
    EXPECT_TRUE(colour.row32(3).empty());
    EXPECT_TRUE(colour.row32(-1).empty());
    const Bitmap indexed(5, 3, PixelFormat::Indexed8);
    EXPECT_EQ(indexed.row8(1).size(), 5u);
    EXPECT_TRUE(indexed.row32(1).empty());
}

// Decoded pixels are taken over as they are; a vector of the wrong length cannot reach past the rows.
TEST(Bitmap, TakesOverDecodedPixels) {
    std::vector<std::uint32_t> pixels{1, 2, 3, 4, 5, 6};
    const std::uint32_t* storage = pixels.data();
    const Bitmap b(3, 2, std::move(pixels));
    EXPECT_EQ(b.format(), PixelFormat::Rgb32);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(b.bytes().data()), storage) << "not copied";
    EXPECT_EQ(b.pixel(2, 1), 6u);
    const Bitmap shorter(3, 2, std::vector<std::uint32_t>{7, 8});
    EXPECT_EQ(shorter.bytes().size(), 24u);
    EXPECT_EQ(shorter.pixel(1, 0), 8u);
    EXPECT_EQ(shorter.pixel(2, 1), 0u);
    const Bitmap longer(1, 1, std::vector<std::uint32_t>{9, 10, 11});
    EXPECT_EQ(longer.bytes().size(), 4u);
    EXPECT_EQ(longer.pixel(0, 0), 9u);
}

TEST(Bitmap, NegativeSizesAreZero) {
    const Bitmap b(-4, 7, PixelFormat::Rgb32);
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 7);
    EXPECT_TRUE(b.bytes().empty());
    EXPECT_TRUE(b.bounds().empty());
    EXPECT_EQ(Bitmap(2, -1, PixelFormat::Indexed8).bytes().size(), 0u);
}

TEST(IntRect, IntersectionOfDisjointRectanglesIsEmpty) {
    EXPECT_EQ((IntRect{0, 0, 4, 4}.intersected({2, 1, 9, 3})), (IntRect{2, 1, 4, 3}));
    EXPECT_TRUE((IntRect{0, 0, 4, 4}.intersected({5, 5, 9, 9})).empty());
    EXPECT_TRUE((IntRect{INT_MIN, 0, INT_MAX, 1}.intersected({INT_MAX, 0, INT_MIN, 1})).empty());
}

} // namespace
