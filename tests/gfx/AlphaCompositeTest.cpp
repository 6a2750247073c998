#include "gfx/AlphaComposite.h"

#include "Picture.h"

#include <gtest/gtest.h>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::surface;

namespace {

Bitmap alphaRow(std::initializer_list<std::uint32_t> argb) {
    Bitmap b(static_cast<int>(argb.size()), 1, PixelFormat::Rgb32);
    int x = 0;
    for (std::uint32_t v : argb)
        b.setPixel(x++, 0, v);
    return b;
}

TEST(AlphaComposite, BlendsStraightAlphaOverColours) {
    const Bitmap image = alphaRow({0x00FF0000, 0xFFFF0000, 0x80FF0000, 0x40204060, 0x7F000000});
    Bitmap dst = surface(5, 1, 0x000000FF);
    EXPECT_EQ(alphaComposite(dst, kNoClip, {{0, 0, 5, 1}, &image, {0, 0}}), BlitStatus::Done);
    EXPECT_EQ(dst.pixel(0, 0), 0x000000FFu); // alpha 0 keeps the destination
    EXPECT_EQ(dst.pixel(1, 0), 0x00FF0000u); // alpha 255 replaces it, top byte clear
    EXPECT_EQ(dst.pixel(2, 0), 0x0080007Fu); // 255*128/255 = 128, 255*127/255 = 127
    EXPECT_EQ(dst.pixel(3, 0),
              (8u << 16) | (16u << 8) | 0xD7); // 32*64/255 = 8.03, (96*64 + 255*191)/255 = 215.09
    EXPECT_EQ(dst.pixel(4, 0), 0x00000080u);   // 255*128/255 rounds 128
}

TEST(AlphaComposite, ThresholdOnPaletteSurfaces) {
    const Bitmap image = alphaRow({0x7F00FF00, 0x8000FF00, 0xFF123456});
    Bitmap dst = surface(3, 1, 9, PixelFormat::Indexed8);
    std::vector<std::uint32_t> asked;
    const ColorToIndex toIndex = [&](std::uint32_t rgb) {
        asked.push_back(rgb);
        return static_cast<std::uint8_t>(rgb == 0x0000FF00 ? 2 : 5);
    };
    EXPECT_EQ(alphaComposite(dst, kNoClip, {{0, 0, 3, 1}, &image, {0, 0}}, toIndex), BlitStatus::Done);
    EXPECT_EQ(dst.pixel(0, 0), 9u);
    EXPECT_EQ(dst.pixel(1, 0), 2u);
    EXPECT_EQ(dst.pixel(2, 0), 5u);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{0x0000FF00, 0x00123456}));
    EXPECT_EQ(alphaComposite(dst, kNoClip, {{0, 0, 3, 1}, &image, {0, 0}}), BlitStatus::MissingColorMapping);
}

TEST(AlphaComposite, ClipsToImageAndDestination) {
    const Bitmap image = alphaRow({0xFF000001, 0xFF000002});
    Bitmap dst = surface(3, 1);
    EXPECT_EQ(alphaComposite(dst, {0, 0, 2, 1}, {{-1, 0, 5, 1}, &image, {0, 0}}), BlitStatus::Done);
    EXPECT_EQ(dst.pixel(0, 0), 2u);
    EXPECT_EQ(dst.pixel(1, 0), 0u);
    const Bitmap paletted(2, 1, PixelFormat::Indexed8);
    EXPECT_EQ(alphaComposite(dst, kNoClip, {{0, 0, 2, 1}, &paletted, {0, 0}}), BlitStatus::FormatMismatch);
}

} // namespace
