#include "PixelFormat.h"

#include <algorithm>
#include <bit>

namespace livemimic {
namespace {

// A mask of one run of set bits, as true-colour visuals have; bits 0 for anything else.
ChannelMask channelOf(unsigned long mask) {
    if (mask == 0 || (mask >> 32) != 0)
        return {};
    const int shift = std::countr_zero(mask);
    const unsigned long run = mask >> shift;
    if ((run & (run + 1)) != 0)
        return {};
    return {shift, std::popcount(run)};
}

// An 8-bit channel value in a mask: narrower masks keep its top bits, wider ones get it at their top.
std::uint32_t place(std::uint32_t value8, ChannelMask channel) {
    if (channel.bits <= 8)
        return (value8 >> (8 - channel.bits)) << channel.shift;
    return value8 << (channel.shift + channel.bits - 8);
}

} // namespace

PixelFormat::PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : m_red(channelOf(redMask)), m_green(channelOf(greenMask)), m_blue(channelOf(blueMask)) {
    m_valid = m_red.bits > 0 && m_green.bits > 0 && m_blue.bits > 0 && (redMask & greenMask) == 0 &&
              (redMask & blueMask) == 0 && (greenMask & blueMask) == 0;
    m_identity = redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF;
}

std::uint32_t PixelFormat::fromRgb(std::uint32_t rgb) const {
    if (m_identity)
        return rgb & 0xFFFFFF;
    return place((rgb >> 16) & 0xFF, m_red) | place((rgb >> 8) & 0xFF, m_green) | place(rgb & 0xFF, m_blue);
}

void PixelFormat::convertRow(std::span<const std::uint32_t> rgb, std::span<std::uint32_t> out) const {
    const std::size_t n = std::min(rgb.size(), out.size());
    if (m_identity) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = rgb[i] & 0xFFFFFF;
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = fromRgb(rgb[i]);
}

IndexTable PixelFormat::indexTable(std::span<const std::uint32_t, 256> palette) const {
    IndexTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = fromRgb(palette[i]);
    return table;
}

void PixelFormat::convertIndexedRow(std::span<const std::uint8_t> indices, const IndexTable& table,
                                    std::span<std::uint32_t> out) {
    const std::size_t n = std::min(indices.size(), out.size());
    for (std::size_t i = 0; i < n; ++i)
        out[i] = table[indices[i]];
}

} // namespace livemimic
