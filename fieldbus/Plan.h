// The block planner: the points one device is asked for in a cycle, joined into as few read requests
// as its limits allow. Points whose registers overlap (bits of one register, an alarm on a polled
// register) form one atom, which is never split; atoms of one area are joined in register order as
// long as a block stays within max_block registers (2000 bits in the bit areas) and spans at most
// max_gap unneeded registers between two atoms. What the device taught in earlier cycles is kept in
// its DeviceMemory: registers it refuses are not asked again, and a block is never joined across a
// place where a refused block had to be split.
#pragma once

#include "Model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fieldbus {

// One value wanted from a device; tag is the caller's name for it.
struct Item {
    Point point;
    std::size_t tag = 0;
};

// Registers (or bits) [start, end) that one or more overlapping items need.
struct Atom {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::vector<std::size_t> items; // indices into the items planned
};

struct Block {
    Area area = Area::Holding;
    std::vector<Atom> atoms; // in register order, at least one
    std::uint16_t start() const { return static_cast<std::uint16_t>(atoms.front().start); }
    std::uint16_t count() const { return static_cast<std::uint16_t>(atoms.back().end - atoms.front().start); }
};

// The largest block of the area: max_block registers, or 2000 bits.
int blockLimit(const Device& device, Area area);

class DeviceMemory {
public:
    // The device refused the registers [start, end) even alone: no atom touching them is asked again.
    void refuse(Area area, std::uint32_t start, std::uint32_t end);
    bool refuses(Area area, std::uint32_t start, std::uint32_t end) const;
    // A block of the area must not reach both below and from address on.
    void cut(Area area, std::uint32_t address);
    bool cutBetween(Area area, std::uint32_t first, std::uint32_t last) const; // a cut in (first, last]

private:
    struct Range {
        Area area;
        std::uint32_t start;
        std::uint32_t end;
    };
    std::vector<Range> m_refused;
    std::vector<Range> m_cuts; // start == end == the address
};

struct Plan {
    std::vector<Block> blocks;        // by area, then register order
    std::vector<std::size_t> tooWide; // items whose atom exceeds the block limit: never read
    std::vector<std::size_t> refused; // items the memory says the device refuses
};

Plan planBlocks(const Device& device, const std::vector<Item>& items, const DeviceMemory& memory);

// The two blocks a refused block is split into (at its middle atom), the cut remembered; the block
// must hold at least two atoms.
std::pair<Block, Block> splitBlock(const Block& block, DeviceMemory& memory);

} // namespace fieldbus
