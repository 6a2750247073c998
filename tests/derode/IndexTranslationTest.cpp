#include <IndexTranslation.h>

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

// The fast form against the simple one: every index value, every length around the vector width and
// the block of vector and pair look-ups, and every start offset, so the tail and unaligned blocks are
// covered.
TEST(IndexTranslation, FastFormMatchesTheSimpleOne) {
    std::mt19937 random(7);
    BYTE abyTable[256];
    for (int nTable = 0; nTable < 4; ++nTable) {
        for (BYTE& by : abyTable)
            by = static_cast<BYTE>(random());
        if (nTable == 0)
            std::iota(abyTable, abyTable + 256, BYTE{0});
        std::vector<BYTE> source(256 + 3 * 48 + 40);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<BYTE>(i < 256 ? i : random());
        for (std::size_t nOffset = 0; nOffset < 33; nOffset += 3) {
            for (std::size_t nLength : {0u, 1u, 31u, 32u, 33u, 47u, 48u, 49u, 63u, 64u, 65u, 95u, 96u, 97u,
                                        100u, 256u, 300u, 400u}) {
                if (nOffset + nLength > source.size())
                    continue;
                std::vector<BYTE> fast(source.begin() + nOffset, source.begin() + nOffset + nLength);
                std::vector<BYTE> simple = fast;
                TranslateIndices(fast.data(), fast.size(), abyTable);
                TranslateIndicesSimple(simple.data(), simple.size(), abyTable);
                ASSERT_EQ(fast, simple)
                    << "table " << nTable << ", offset " << nOffset << ", length " << nLength;
            }
        }
        // All 256 values in one block.
        std::vector<BYTE> all(256);
        std::iota(all.begin(), all.end(), BYTE{0});
        TranslateIndices(all.data(), all.size(), abyTable);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(all[static_cast<std::size_t>(i)], abyTable[i]) << i;
    }
}

} // namespace
