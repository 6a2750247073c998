#include "gfx/Blit.h"
#include "gfx/RasterOp.h"

#include "Picture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace gfx;
using gfxtest::kNoClip;
using gfxtest::picture;
using gfxtest::surface;

namespace {

constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kSrcAnd = 0x008800C6;
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kPatInvert = 0x005A0049;

// A 4x4 source whose pixels name their position: value 1 + y * 4 + x.
Bitmap numberedSource(PixelFormat format = PixelFormat::Rgb32) {
    Bitmap b(4, 4, format);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            b.setPixel(x, y, static_cast<std::uint32_t>(1 + y * 4 + x));
    return b;
}

const std::map<std::uint32_t, char> kNumbers = {
    {0, '.'}, {1, 'a'},  {2, 'b'},  {3, 'c'},  {4, 'd'},  {5, 'e'},  {6, 'f'},  {7, 'g'}, {8, 'h'},
    {9, 'i'}, {10, 'j'}, {11, 'k'}, {12, 'l'}, {13, 'm'}, {14, 'n'}, {15, 'o'}, {16, 'p'}};

TEST(Blit, SourceCopyLandsWhereAsked) {
    Bitmap dst = surface(6, 6);
    const Bitmap src = numberedSource();
    EXPECT_EQ(ropBlit(dst, kNoClip, {{2, 1, 5, 3}, kSrcCopy, &src, {1, 1}}), BlitStatus::Done);
    EXPECT_EQ(picture(dst, kNumbers),
              (std::vector<std::string>{"......", "..fgh.", "..jkl.", "......", "......", "......"}));
}

// Each case clips the same 4x4 transfer differently; the picture shows which source pixels arrive.
TEST(Blit, ClipsAgainstDestinationSourceAndClipRectangle) {
    struct Case {
        const char* name;
        IntRect dstRect;
        IntPoint srcPos;
        IntRect clip;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"past the left edge", {-2, 0, 2, 4}, {0, 0}, kNoClip, {"cd..", "gh..", "kl..", "op.."}},
        {"past the bottom-right", {2, 2, 6, 6}, {0, 0}, kNoClip, {"....", "....", "..ab", "..ef"}},
        {"source partly before its origin",
         {0, 0, 4, 4},
         {-1, -2},
         kNoClip,
         {"....", "....", ".abc", ".efg"}},
        {"source partly past its end", {0, 0, 4, 4}, {3, 2}, kNoClip, {"l...", "p...", "....", "...."}},
        {"clip rectangle", {0, 0, 4, 4}, {0, 0}, {1, 1, 3, 2}, {"....", ".fg.", "....", "...."}},
        {"empty clip", {0, 0, 4, 4}, {0, 0}, {2, 2, 2, 4}, {"....", "....", "....", "...."}},
        {"inverted rectangle", {3, 3, 1, 1}, {0, 0}, kNoClip, {"....", "....", "....", "...."}},
        {"huge rectangle",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {INT_MIN, INT_MIN},
         kNoClip,
         {"abcd", "efgh", "ijkl", "mnop"}},
        {"huge source position", {0, 0, 4, 4}, {INT_MAX, INT_MIN}, kNoClip, {"....", "....", "....", "...."}},
        {"far away",
         {INT_MAX - 2, INT_MAX - 2, INT_MAX, INT_MAX},
         {0, 0},
         kNoClip,
         {"....", "....", "....", "...."}},
    };
    const Bitmap src = numberedSource();
    for (const Case& c : cases) {
        Bitmap dst = surface(4, 4);
        EXPECT_EQ(ropBlit(dst, c.clip, {c.dstRect, kSrcCopy, &src, c.srcPos}), BlitStatus::Done) << c.name;
        EXPECT_EQ(picture(dst, kNumbers), c.expected) << c.name;
    }
}

TEST(Blit, PatternOnlyOperationsIgnoreTheSourceBounds) {
    Bitmap dst = surface(4, 2);
    const Bitmap tiny(1, 1, PixelFormat::Rgb32);
    const Pattern brush = Pattern::solid(7);
    RopBlit op{{0, 0, 4, 2}, kPatCopy, &tiny, {0, 0}, &brush};
    EXPECT_EQ(ropBlit(dst, kNoClip, op), BlitStatus::Done);
    EXPECT_EQ(picture(dst, kNumbers), (std::vector<std::string>{"gggg", "gggg"}));
}

TEST(Blit, SourceAndOnEightBitSurfacesWorksOnIndices) {
    Bitmap dst = surface(4, 1, 0x0F, PixelFormat::Indexed8);
    Bitmap src = surface(4, 1, 0, PixelFormat::Indexed8);
    for (int x = 0; x < 4; ++x)
        src.setPixel(x, 0, static_cast<std::uint32_t>(0x30 | (1 << x)));
    EXPECT_EQ(ropBlit(dst, kNoClip, {{0, 0, 4, 1}, kSrcAnd, &src, {0, 0}}), BlitStatus::Done);
    EXPECT_EQ(dst.pixel(0, 0), 0x01u);
    EXPECT_EQ(dst.pixel(3, 0), 0x08u);
}

TEST(Blit, TintBySourceAndOnColours) {
    Bitmap dst = surface(2, 1, 0x00808080);
    dst.setPixel(1, 0, 0x00FFFFFF);
    const Bitmap tint = surface(2, 1, 0x00CDCDFF);
    ropBlit(dst, kNoClip, {{0, 0, 2, 1}, kSrcAnd, &tint, {0, 0}});
    EXPECT_EQ(dst.pixel(0, 0), 0x00808080u & 0x00CDCDFF);
    EXPECT_EQ(dst.pixel(1, 0), 0x00CDCDFFu);
}

TEST(Blit, BrushRepeatsFromItsOrigin) {
    const std::array<std::uint8_t, 8> rows{0x80, 0, 0, 0, 0, 0, 0, 0}; // only cell (0, 0) set
    const Pattern brush = Pattern::fromBits(rows, 1, 0);
    Bitmap dst = surface(10, 10);
    ropBlit(dst, kNoClip, {{0, 0, 10, 10}, kPatCopy, nullptr, {}, &brush, {-6, 3}});
    EXPECT_EQ(picture(dst, {{0, '.'}, {1, '#'}}), (std::vector<std::string>{
                                                      "..........",
                                                      "..........",
                                                      "..........",
                                                      "..#.......",
                                                      "..........",
                                                      "..........",
                                                      "..........",
                                                      "..........",
                                                      "..........",
                                                      "..........",
                                                  }));
    ropBlit(dst, kNoClip, {{0, 0, 10, 10}, kPatCopy, nullptr, {}, &brush, {INT_MIN, INT_MAX}});
    EXPECT_EQ(dst.pixel(0, 7), 1u); // INT_MIN is 0 mod 8, INT_MAX is 7 mod 8
}

TEST(Blit, TransparentBrushCellsKeepTheDestination) {
    const Pattern hatch = *Pattern::hatched(static_cast<int>(HatchStyle::Vertical), 1, std::nullopt);
    Bitmap dst = surface(10, 2, 5);
    ropBlit(dst, kNoClip, {{0, 0, 10, 2}, kPatInvert, nullptr, {}, &hatch, {1, 0}});
    EXPECT_EQ(picture(dst, {{5, '.'}, {4, '#'}}), (std::vector<std::string>{".#.......#", ".#.......#"}));
}

TEST(Blit, OverlappingCopyWithinOneSurfaceReadsTheOriginal) {
    struct Case {
        IntPoint to;
        IntPoint from;
    };
    for (const Case& c :
         {Case{{1, 1}, {0, 0}}, Case{{0, 0}, {1, 1}}, Case{{1, 0}, {0, 0}}, Case{{0, 1}, {0, 0}}}) {
        Bitmap b = numberedSource();
        const Bitmap original = b;
        ropBlit(b, kNoClip, {{c.to.x, c.to.y, c.to.x + 3, c.to.y + 3}, kSrcCopy, &b, c.from});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(b.pixel(c.to.x + x, c.to.y + y), original.pixel(c.from.x + x, c.from.y + y));
    }
}

TEST(Blit, RefusesWhatItCannotDo) {
    Bitmap dst = surface(2, 2, 9);
    const Bitmap eightBit(2, 2, PixelFormat::Indexed8);
    EXPECT_EQ(ropBlit(dst, kNoClip, {{0, 0, 2, 2}, kSrcCopy, nullptr}), BlitStatus::MissingSource);
    EXPECT_EQ(ropBlit(dst, kNoClip, {{0, 0, 2, 2}, kSrcCopy, &eightBit}), BlitStatus::FormatMismatch);
    EXPECT_EQ(ropBlit(dst, kNoClip, {{0, 0, 2, 2}, kPatCopy}), BlitStatus::MissingPattern);
    EXPECT_EQ(dst.pixel(0, 0), 9u);
    // Operations that read neither need neither.
    EXPECT_EQ(ropBlit(dst, kNoClip, {{0, 0, 2, 2}, 0x00550009}), BlitStatus::Done);
    EXPECT_EQ(dst.pixel(1, 1), 0x00FFFFF6u);
}

} // namespace
