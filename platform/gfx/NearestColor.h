// The colour of a table nearest to a given colour, as palettes match colours: the smallest squared
// distance in red, green and blue, the first of equally near entries winning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

// One pass over the table (colours 0x00RRGGBB, top byte ignored); 0 for an empty table.
std::size_t nearestColorSimple(std::span<const std::uint32_t> table, std::uint32_t rgb);

// The table laid out channel by channel, so that many distances are computed at once: a palette
// matches every colour of a picture's colour table, and the pixels of transfers, against it. Answers
// exactly as nearestColorSimple.
class NearestColorSearch {
public:
    explicit NearestColorSearch(std::span<const std::uint32_t> table = {});

    std::size_t nearest(std::uint32_t rgb) const;
    std::size_t size() const { return m_table.size(); }

private:
    std::vector<std::uint32_t> m_table;
    // The vector search's layout, where the processor has 256-bit vectors (empty elsewhere: the simple
    // pass answers). Red | green << 16 and blue per entry, padded to whole blocks of 8 with copies of
    // the last entry, which are as near as that entry but later, so a copy never wins.
    std::vector<std::uint32_t> m_redGreen, m_blue;
};

} // namespace gfx
