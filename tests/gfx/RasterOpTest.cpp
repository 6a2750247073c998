#include "gfx/RasterOp.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

using namespace gfx;

namespace {

// With P = 0xF0, S = 0xCC and D = 0xAA every bit position holds one input combination, so any operation
// applied to them spells out its own truth table.
TEST(RasterOp, GenericEvaluatorReproducesEveryTruthTable) {
    for (unsigned t = 0; t < 256; ++t)
        EXPECT_EQ(evalRopGeneric(static_cast<std::uint8_t>(t), 0xF0, 0xCC, 0xAA) & 0xFF, t) << t;
}

TEST(RasterOp, NamedCodesMeanTheirExpressions) {
    const std::uint32_t p = 0x00F0F0F0 ^ 0x123456, s = 0x00CCCCCC ^ 0x0F0F0F, d = 0x00AAAAAA ^ 0x336699;
    struct Case {
        std::uint32_t code;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x00CC0020, s},                  // SRCCOPY
        {0x008800C6, s & d},              // SRCAND
        {0x00EE0086, s | d},              // SRCPAINT
        {0x00660046, s ^ d},              // SRCINVERT
        {0x00440328, s & ~d},             // SRCERASE
        {0x00330008, ~s},                 // NOTSRCCOPY
        {0x001100A6, ~(s | d)},           // NOTSRCERASE
        {0x00C000CA, p & s},              // MERGECOPY
        {0x00BB0226, ~s | d},             // MERGEPAINT
        {0x00F00021, p},                  // PATCOPY
        {0x00FB0A09, p | ~s | d},         // PATPAINT
        {0x005A0049, p ^ d},              // PATINVERT
        {0x00550009, ~d},                 // DSTINVERT
        {0x00000042, 0u},                 // BLACKNESS
        {0x00FF0062, ~0u},                // WHITENESS
        {0x00B8074A, (p & ~s) | (s & d)}, // a code without a name: D where S is set, P elsewhere
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evalRopGeneric(ropTable(c.code), p, s, d), c.expected) << std::hex << c.code;
        EXPECT_EQ(evalRop(ropTable(c.code), p, s, d), c.expected) << std::hex << c.code;
    }
}

TEST(RasterOp, InputUseFollowsTheTable) {
    EXPECT_TRUE(ropUsesSource(rop::SrcCopy));
    EXPECT_FALSE(ropUsesPattern(rop::SrcCopy));
    EXPECT_FALSE(ropUsesDestination(rop::SrcCopy));
    EXPECT_TRUE(ropUsesPattern(rop::PatInvert));
    EXPECT_TRUE(ropUsesDestination(rop::PatInvert));
    EXPECT_FALSE(ropUsesSource(rop::PatInvert));
    EXPECT_FALSE(ropUsesSource(rop::Whiteness) || ropUsesPattern(rop::Whiteness) ||
                 ropUsesDestination(rop::Whiteness));
    EXPECT_TRUE(ropUsesSource(rop::MergeCopy) && ropUsesPattern(rop::MergeCopy));
}

TEST(RasterOp, MixCodesBecomeSourceFreeTables) {
    struct Case {
        int mix;
        std::uint8_t table;
    };
    const Case cases[] = {{1, 0x00},  {6, 0x55},  {7, 0x5A},  {9, 0xA0}, {11, 0xAA},
                          {13, 0xF0}, {15, 0xFA}, {16, 0xFF}, {0, 0xF0}, {17, 0xF0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ropTableFromMix(c.mix), c.table) << c.mix;
        EXPECT_FALSE(ropUsesSource(ropTableFromMix(c.mix))) << c.mix;
    }
}

// Every fast row kernel against the table-driven twin, for all 256 tables, with and without source and
// pattern, an opaque and a partly transparent brush, on both pixel widths.
template <typename T> void expectRowsMatchGeneric(std::uint32_t valueMask) {
    std::mt19937 rng(20240611);
    const std::size_t n = 37; // not a multiple of 8: pattern phases wrap mid-row
    std::vector<T> src(n), dst(n);
    std::array<std::uint32_t, 8> cells{};
    for (unsigned t = 0; t < 256; ++t) {
        for (int variant = 0; variant < 4; ++variant) {
            for (auto& v : src)
                v = static_cast<T>(rng() & valueMask);
            for (auto& v : dst)
                v = static_cast<T>(rng() & valueMask);
            for (auto& c : cells)
                c = rng() & valueMask;
            const RopRowPattern pattern{cells, static_cast<int>(rng() % 8),
                                        static_cast<std::uint8_t>(variant == 3 ? 0x5B : 0xFF)};
            const bool withSource = variant != 1;
            const RopRowPattern* pat = variant == 2 ? nullptr : &pattern;
            std::vector<T> fast = dst, reference = dst;
            const std::span<const T> s = withSource ? std::span<const T>(src) : std::span<const T>();
            ropRow(static_cast<std::uint8_t>(t), std::span<T>(fast), s, pat);
            ropRowGeneric(static_cast<std::uint8_t>(t), std::span<T>(reference), s, pat);
            ASSERT_EQ(fast, reference) << "table " << t << " variant " << variant;
        }
    }
}

TEST(RasterOp, FastRowsMatchTheTruthTable) {
    expectRowsMatchGeneric<std::uint32_t>(0x00FFFFFF);
    expectRowsMatchGeneric<std::uint8_t>(0xFF);
}

TEST(RasterOp, ResultsKeepTheTopByteOfColoursClear) {
    std::vector<std::uint32_t> row = {0x00123456, 0};
    ropRow(rop::DstInvert, std::span<std::uint32_t>(row), {}, nullptr);
    EXPECT_EQ(row, (std::vector<std::uint32_t>{0x00EDCBA9, 0x00FFFFFF}));
}

TEST(RasterOp, UndrawnBrushColumnsOnlyMatterWhereTheBrushIsUsed) {
    const std::array<std::uint32_t, 8> cells{1, 2, 3, 4, 5, 6, 7, 8};
    const RopRowPattern pattern{cells, 6, 0b0000'0101}; // columns 0 and 2 drawn
    std::vector<std::uint8_t> row(4, 0xEE);
    ropRow(rop::PatCopy, std::span<std::uint8_t>(row), {}, &pattern); // columns 6, 7, 0, 1
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0xEE, 0xEE, 1, 0xEE}));
    ropRow(rop::DstInvert, std::span<std::uint8_t>(row), {}, &pattern);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{0x11, 0x11, 0xFE, 0x11}));
}

} // namespace
