#include "gfx/NearestColor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace gfx;

namespace {

// The laid-out search against the simple pass on seeded random tables: sizes around the vector width
// and the 256-entry runs, colours from a narrow range as well (many equally near entries, where the
// first must win), queries at random and at the entries themselves.
TEST(NearestColor, SearchAnswersAsTheSimplePass) {
    std::mt19937 random(11);
    for (const std::uint32_t spread : {0xFFu, 0x03u}) {
        for (const std::size_t size : {1u, 2u, 7u, 8u, 9u, 20u, 255u, 256u, 257u, 300u, 513u}) {
            std::vector<std::uint32_t> table(size);
            for (std::uint32_t& c : table)
                c = ((random() & spread) << 16) | ((random() & spread) << 8) | (random() & spread) |
                    (random() & 0xFF000000u); // the top byte takes no part
            const NearestColorSearch search(table);
            ASSERT_EQ(search.size(), size);
            for (int n = 0; n < 300; ++n) {
                const std::uint32_t query = n < static_cast<int>(size) ? table[static_cast<std::size_t>(n)]
                                                                       : static_cast<std::uint32_t>(random());
                ASSERT_EQ(search.nearest(query), nearestColorSimple(table, query))
                    << "size " << size << ", spread " << spread << ", query " << std::hex << query;
            }
        }
    }
}

TEST(NearestColor, EmptyTableAndTies) {
    EXPECT_EQ(NearestColorSearch().nearest(0x123456), 0u);
    EXPECT_EQ(nearestColorSimple({}, 0x123456), 0u);
    // 0x000010 and 0x000030 are equally far from 0x000020: the first wins, also past a run of 256.
    std::vector<std::uint32_t> table(600, 0xFFFFFF);
    table[300] = 0x000030;
    table[400] = 0x000010;
    EXPECT_EQ(NearestColorSearch(table).nearest(0x000020), 300u);
    table[5] = 0x000010;
    EXPECT_EQ(NearestColorSearch(table).nearest(0x000020), 5u);
}

} // namespace
