#include <IndexTranslation.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>
#include <random>
#include <vector>

namespace {

// The fast form against the simple one: every index value, every length around the vector width and
// the block of vector and pair look-ups, and every start offset, so the tail and unaligned blocks are
// covered; lengths on both sides of the pair table's threshold take both vector forms.
TEST(IndexTranslation, FastFormMatchesTheSimpleOne) {
    std::mt19937 random(7);
    BYTE abyTable[256];
    for (int nTable = 0; nTable < 4; ++nTable) {
        for (BYTE& by : abyTable)
            by = static_cast<BYTE>(random());
        if (nTable == 0)
            std::iota(abyTable, abyTable + 256, BYTE{0});
        std::vector<BYTE> source(kPairTableMinBytes + 3 * 48 + 40);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<BYTE>(i < 256 ? i : random());
        for (std::size_t nOffset = 0; nOffset < 33; nOffset += 3) {
            for (std::size_t nLength : std::initializer_list<std::size_t>{0,
                                                                          1,
                                                                          31,
                                                                          32,
                                                                          33,
                                                                          47,
                                                                          48,
                                                                          49,
                                                                          63,
                                                                          64,
                                                                          65,
                                                                          95,
                                                                          96,
                                                                          97,
                                                                          100,
                                                                          256,
                                                                          300,
                                                                          400,
                                                                          kPairTableMinBytes - 1,
                                                                          kPairTableMinBytes,
                                                                          kPairTableMinBytes + 97}) {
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
