/*
 * Turns the items wanted from a device into read blocks, one area after another. atomsOf() sorts
 * an area's items and merges the overlapping ones; planBlocks() drops atoms that are too wide or
 * known to be refused and appends each other one to the last block, or opens a new block for it.
 * DeviceMemory carries refusals and cuts from one plan to the next, and splitBlock() adds a cut
 * whenever it halves a block.
 */
#include "Plan.h"

#include <algorithm>

namespace fieldbus {
namespace {

constexpr Area kAreas[] = {Area::Coil, Area::Discrete, Area::Holding, Area::Input};

// Computed in 32 bits, as the end is exclusive: a one-register point at 65535 ends at 65536, which
// 16 bits would wrap to 0.
std::uint32_t endOf(const Point& point) {
    return std::uint32_t{point.address} + static_cast<std::uint32_t>(registersOf(point.format));
}

// The atoms of one area: items sorted by start, overlapping ones merged.
std::vector<Atom> atomsOf(Area area, const std::vector<Item>& items) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].point.area == area)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&items](std::size_t a, std::size_t b) {
        return items[a].point.address < items[b].point.address;
    });
    std::vector<Atom> atoms;
    for (const std::size_t i : order) {
        const Point& point = items[i].point;
        // Touching is not overlapping: after an atom [10, 12) an item at 11 is merged, while one
        // at 12 starts an atom of its own.
        if (!atoms.empty() && point.address < atoms.back().end) {
            atoms.back().end = std::max(atoms.back().end, endOf(point));
            atoms.back().items.push_back(i);
        } else {
            atoms.push_back({point.address, endOf(point), {i}});
        }
    }
    return atoms;
}

} // namespace

int blockLimit(const Device& device, Area area) {
    return isBitArea(area) ? kMaxBitsPerRead : std::clamp(device.maxBlock, 1, kMaxRegistersPerRead);
}

void DeviceMemory::refuse(Area area, std::uint32_t start, std::uint32_t end) {
    if (!refuses(area, start, end))
        m_refused.push_back({area, start, end});
}

bool DeviceMemory::refuses(Area area, std::uint32_t start, std::uint32_t end) const {
    // Both ranges are half-open, so [10, 12) and [12, 14) do not meet.
    return std::any_of(m_refused.begin(), m_refused.end(),
                       [&](const Range& r) { return r.area == area && r.start < end && start < r.end; });
}

void DeviceMemory::cut(Area area, std::uint32_t address) {
    const bool known = std::any_of(m_cuts.begin(), m_cuts.end(),
                                   [&](const Range& c) { return c.area == area && c.start == address; });
    if (!known)
        m_cuts.push_back({area, address, address});
}

bool DeviceMemory::cutBetween(Area area, std::uint32_t first, std::uint32_t last) const {
    // A cut at first itself does not count, because a block may start exactly at a cut.
    return std::any_of(m_cuts.begin(), m_cuts.end(),
                       [&](const Range& c) { return c.area == area && c.start > first && c.start <= last; });
}

Plan planBlocks(const Device& device, const std::vector<Item>& items, const DeviceMemory& memory) {
    Plan plan;
    const auto gap = static_cast<std::uint32_t>(std::max(device.maxGap, 0));
    for (const Area area : kAreas) {
        const auto limit = static_cast<std::uint32_t>(blockLimit(device, area));
        // Keeps a block from being continued with atoms of another area, whose addresses are
        // unrelated.
        const std::size_t first = plan.blocks.size(); // this area's blocks start here
        for (Atom& atom : atomsOf(area, items)) {
            // Width is tested first, so an atom that is both too wide and refused is listed in
            // tooWide alone.
            std::vector<std::size_t>* dropped = atom.end - atom.start > limit                ? &plan.tooWide
                                                : memory.refuses(area, atom.start, atom.end) ? &plan.refused
                                                                                             : nullptr;
            if (dropped) {
                for (const std::size_t i : atom.items)
                    dropped->push_back(items[i].tag);
                continue;
            }
            Block* open = plan.blocks.size() > first ? &plan.blocks.back() : nullptr;
            // With a gap of 8 and a block ending at 12, an atom starting at 20 joins and one at 21
            // does not. The limit counts the whole span from the block's first atom, unneeded
            // registers included.
            const bool joins = open && atom.start <= open->atoms.back().end + gap &&
                               atom.end - open->atoms.front().start <= limit &&
                               !memory.cutBetween(area, open->atoms.front().start, atom.start);
            if (joins)
                open->atoms.push_back(std::move(atom));
            else
                plan.blocks.push_back({area, {std::move(atom)}});
        }
    }
    return plan;
}

std::pair<Block, Block> splitBlock(const Block& block, DeviceMemory& memory) {
    // Five atoms give two on the left and three on the right; a single atom would leave the left
    // block empty, and start() needs one.
    const std::size_t middle = block.atoms.size() / 2;
    // Recorded before the halves are made, so that the next planBlocks() does not join them into
    // the refused block again.
    memory.cut(block.area, block.atoms[middle].start);
    Block left{block.area, {block.atoms.begin(), block.atoms.begin() + static_cast<std::ptrdiff_t>(middle)}};
    Block right{block.area, {block.atoms.begin() + static_cast<std::ptrdiff_t>(middle), block.atoms.end()}};
    return {std::move(left), std::move(right)};
}

} // namespace fieldbus
