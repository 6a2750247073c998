// How the layer's window pixels become the pixels of an X true-colour visual: each channel of a
// 0x00RRGGBB colour is cut to the width of the visual's mask and moved to the mask's place.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace livemimic {

struct ChannelMask {
    int shift = 0; // lowest bit of the mask
    int bits = 0;  // number of bits of the mask
};

// The X pixel of each of the 256 palette indices.
using IndexTable = std::array<std::uint32_t, 256>;

class PixelFormat {
public:
    // From the visual's masks; valid() is false when a mask is empty, not one run of bits, or shares
    // bits with another.
    PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

    bool valid() const { return m_valid; }
    std::uint32_t fromRgb(std::uint32_t rgb) const;
    // One row of 0x00RRGGBB pixels; as many as both spans hold.
    void convertRow(std::span<const std::uint32_t> rgb, std::span<std::uint32_t> out) const;
    // The table for a palette of 0x00RRGGBB colours, and one row of indices through it.
    IndexTable indexTable(std::span<const std::uint32_t, 256> palette) const;
    static void convertIndexedRow(std::span<const std::uint8_t> indices, const IndexTable& table,
                                  std::span<std::uint32_t> out);

private:
    ChannelMask m_red;
    ChannelMask m_green;
    ChannelMask m_blue;
    bool m_valid = false;
    bool m_identity = false; // the visual's pixel is 0x00RRGGBB itself
};

} // namespace livemimic
