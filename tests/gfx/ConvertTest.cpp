#include "gfx/Convert.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <array>

using namespace gfx;
using gfxtest::surface;

namespace {

TEST(Convert, IndexedSurfacesFromColoursThroughTheCache) {
    int calls = 0;
    NearestIndexCache cache([&](std::uint32_t rgb) {
        ++calls;
        return static_cast<std::uint8_t>((rgb >> 16) ^ (rgb & 0xFF));
    });
    Bitmap src = surface(4, 2, 0x00100001);
    src.setPixel(1, 0, 0xFF200002); // the top byte does not take part
    src.setPixel(3, 1, 0x00200002);
    const Bitmap out = toIndexed8(src, cache);
    ASSERT_EQ(out.format(), PixelFormat::Indexed8);
    EXPECT_EQ(out.pixel(0, 0), 0x11u);
    EXPECT_EQ(out.pixel(1, 0), 0x22u);
    EXPECT_EQ(out.pixel(3, 1), 0x22u);
    EXPECT_EQ(calls, 2);
    cache.clear();
    EXPECT_EQ(cache(0x00100001), 0x11u);
    EXPECT_EQ(calls, 3);
}

// Colours that share a cache slot are still answered exactly.
TEST(Convert, CacheCollisionsGiveExactAnswers) {
    NearestIndexCache cache([](std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb % 251); });
    for (std::uint32_t rgb = 0; rgb < 0x01000000; rgb += 0x1235)
        ASSERT_EQ(cache(rgb), rgb % 251) << rgb;
    for (std::uint32_t rgb = 0x00FFFFFF; rgb > 0x00F00000; rgb -= 0x777)
        ASSERT_EQ(cache(rgb), rgb % 251) << rgb;
}

TEST(Convert, ColourSurfacesFromIndices) {
    std::array<std::uint32_t, 256> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = 0xAA000000u | static_cast<std::uint32_t>(i * 0x010101);
    Bitmap src = surface(3, 1, 0, PixelFormat::Indexed8);
    src.setPixel(1, 0, 255);
    src.setPixel(2, 0, 7);
    const Bitmap out = toRgb32(src, colors);
    ASSERT_EQ(out.format(), PixelFormat::Rgb32);
    EXPECT_EQ(out.pixel(0, 0), 0u);
    EXPECT_EQ(out.pixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(out.pixel(2, 0), 0x00070707u);
}

TEST(Convert, SameFormatIsACopy) {
    NearestIndexCache cache(nullptr);
    const Bitmap indexed = surface(2, 2, 4, PixelFormat::Indexed8);
    EXPECT_EQ(toIndexed8(indexed, cache).bytes()[3], 4);
    const std::array<std::uint32_t, 256> colors{};
    const Bitmap rgb = surface(2, 2, 0x123456);
    EXPECT_EQ(toRgb32(rgb, colors).pixel(1, 1), 0x123456u);
    EXPECT_EQ(toRgb32(Bitmap(0, 5, PixelFormat::Indexed8), colors).height(), 5);
}

} // namespace
