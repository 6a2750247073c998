#include "gfx/MaskedDraw.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

const std::map<std::uint32_t, char> kLegend = {{0, '.'}, {1, '#'}, {2, 'o'}, {3, 'x'}, {9, '+'}};

// A 3x3 image of value 1 with a black (0) centre; the mask is set around the border except the top-left.
struct Icon {
    Bitmap image = surface(3, 3, 1);
    Bitmap mask = surface(3, 3, 1, PixelFormat::Indexed8);
    Icon() {
        image.setPixel(1, 1, 0);
        image.setPixel(2, 2, 2); // masked but not black: inverts under the icon rule
        mask.setPixel(0, 0, 0);
        mask.setPixel(1, 1, 0);
    }
};

TEST(MaskedDraw, MaskedPixelsFollowTheChosenRule) {
    struct Case {
        MaskedArea masked;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {MaskedArea::KeepDestination, {"#xx", "x.x", "xxx"}},
        {MaskedArea::Fill, {"#++", "+.+", "+++"}},
        {MaskedArea::XorImage, {"#oo", "o.o", "oo#"}}, // 3 ^ 1 = 2, 3 ^ 2 = 1
    };
    const Icon icon;
    for (const Case& c : cases) {
        Bitmap dst = surface(3, 3, 3);
        MaskedBlit op{{0, 0, 3, 3}, &icon.image, &icon.mask, {0, 0}, c.masked, 9};
        EXPECT_EQ(maskedBlit(dst, kNoClip, op), BlitStatus::Done);
        EXPECT_EQ(picture(dst, kLegend), c.expected) << static_cast<int>(c.masked);
    }
}

TEST(MaskedDraw, ClipsToImageMaskAndDestination) {
    const Icon icon;
    const Bitmap smallMask = surface(2, 2, 0, PixelFormat::Indexed8);
    Bitmap dst = surface(4, 3, 3);
    MaskedBlit op{{2, -1, 5, 2}, &icon.image, &smallMask};
    EXPECT_EQ(maskedBlit(dst, kNoClip, op), BlitStatus::Done);
    op = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &icon.image, &icon.mask, {INT_MAX, 0}};
    EXPECT_EQ(maskedBlit(dst, kNoClip, op), BlitStatus::Done);
    EXPECT_EQ(picture(dst, kLegend), (std::vector<std::string>{"xx#.", "xxxx", "xxxx"}));
}

TEST(MaskedDraw, RefusesMismatchedFormats) {
    const Icon icon;
    Bitmap dst = surface(3, 3, 3, PixelFormat::Indexed8);
    EXPECT_EQ(maskedBlit(dst, kNoClip, {{0, 0, 3, 3}, &icon.image, &icon.mask}), BlitStatus::FormatMismatch);
    EXPECT_EQ(maskedBlit(dst, kNoClip, {{0, 0, 3, 3}, nullptr, &icon.mask}), BlitStatus::MissingSource);
}

TEST(MaskedDraw, RowWiseDrawingMatchesThePixelByPixelTwin) {
    // Seeded random images and masks of both formats, every masked-area rule, placed, offset and
    // clipped at random: the same pixels as the simple form.
    std::mt19937 random(5);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto fill = [&random](Bitmap& b, bool bSparse) {
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                b.setPixel(x, y, bSparse && random() % 2 ? 0 : static_cast<std::uint32_t>(random()));
    };
    for (int round = 0; round < 400; ++round) {
        const PixelFormat format = round % 2 ? PixelFormat::Rgb32 : PixelFormat::Indexed8;
        Bitmap image(1 + pick(20), 1 + pick(20), format);
        Bitmap mask(1 + pick(20), 1 + pick(20), pick(2) ? PixelFormat::Rgb32 : PixelFormat::Indexed8);
        fill(image, false);
        fill(mask, true);
        Bitmap fast(24, 16, format), simple(24, 16, format);
        fill(fast, false);
        std::copy(fast.bytes().begin(), fast.bytes().end(), simple.bytes().begin());
        MaskedBlit op;
        op.dstRect = IntRect{pick(30) - 8, pick(22) - 6, 0, 0};
        op.dstRect.right = op.dstRect.left + pick(24);
        op.dstRect.bottom = op.dstRect.top + pick(20);
        op.image = &image;
        op.mask = &mask;
        op.srcPos = IntPoint{pick(6) - 2, pick(6) - 2};
        op.masked = static_cast<MaskedArea>(pick(3));
        op.fillValue = static_cast<std::uint32_t>(random());
        op.imageBits = pick(2) ? ~0u : 0x00FFFFFFu;
        const IntRect clip = pick(3) ? kNoClip : IntRect{pick(12), pick(8), 12 + pick(12), 8 + pick(8)};
        ASSERT_EQ(maskedBlit(fast, clip, op), BlitStatus::Done);
        ASSERT_EQ(maskedBlitSimple(simple, clip, op), BlitStatus::Done);
        ASSERT_TRUE(std::equal(fast.bytes().begin(), fast.bytes().end(), simple.bytes().begin()))
            << "round " << round;
    }
}

} // namespace
