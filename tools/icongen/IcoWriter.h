// Encodes images as the bytes of an icon file: the icon directory, one entry per image, then each
// image as a 16-colour bitmap of doubled height (the colour rows, then the 1-bit mask rows, both
// bottom-up and padded to 32 bits per row), as the platform's icon loader reads it.
#pragma once

#include "PixelMap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace icongen {

// Layout constants of the icon file and of the images inside it.
inline constexpr std::size_t kIconDirSize = 6;
inline constexpr std::size_t kIconDirEntrySize = 16;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr int kIconBitCount = 4;

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to a multiple of four bytes.
constexpr std::size_t paddedRowBytes(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

// Images must be valid pixel maps (sides 1 to 256).
std::vector<std::uint8_t> encodeIcon(std::span<const PixelMap> images);

} // namespace icongen
