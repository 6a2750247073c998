// Decoder for icon files (.ico): the icon directory, each image stored as a bitmap (XOR colour bitmap
// with doubled height followed by a 1-bit AND mask) or as a PNG, and the choice of an image for a size.
#pragma once

#include "codecs/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace codecs {

// One directory entry as the file states it (a width or height byte of 0 already reads as 256).
struct IconEntry {
    int width = 0;
    int height = 0;
    int colorCount = 0; // 0 for 256 colours or more
    int planes = 0;
    int bitCount = 0; // as stated; may be 0 in files from some writers
    std::uint32_t bytesInResource = 0;
    std::uint32_t imageOffset = 0;
    // Depth found in the image's own header (32 for PNG), 0 when it cannot be read; used for the choice
    // when the entry states no bit count.
    int imageBitCount = 0;
};

struct IconDirectory {
    std::vector<IconEntry> entries; // at least one; each entry's bytes lie inside the file
};

struct IconImage {
    int width = 0;
    int height = 0;
    int bitCount = 0; // depth of the stored image; 32 for PNG images
    bool storedAsPng = false;
    // width * height pixels, top-down rows, 0xAARRGGBB. RGB is the XOR bitmap's colour. Alpha comes
    // from 32-bit data when any of its alpha bytes is non-zero (and from PNG data), otherwise from the
    // AND mask (255 where the mask bit is 0, 0 where it is 1).
    std::vector<std::uint32_t> pixels;
    // width * height AND-mask bits, top-down rows: 1 where the screen shows through. For PNG images,
    // which have no mask, 1 where alpha is 0.
    std::vector<std::uint8_t> mask;
};

// Reads and checks the directory: reserved 0, type 1, a count of at least 1, all entries present and
// every image's bytes inside the file.
Result<IconDirectory> readIconDirectory(std::span<const std::uint8_t> file);

// Decodes the image of one entry; checks that the stored image agrees with the entry's size.
Result<IconImage> decodeIconEntry(std::span<const std::uint8_t> file, const IconEntry& entry);

// Decodes one image's bytes on their own (a bitmap with doubled height and AND mask, or a PNG), as
// held by an icon resource.
Result<IconImage> decodeIconImage(std::span<const std::uint8_t> image);

// Index of the entry that best fits a size on a display of `displayBits` bits per pixel:
// the image closest to cx x cy without exceeding it (the smallest larger one when none fits), then among
// images of that size the depth equal to the display's, else the deepest not above it, else the
// shallowest; the first in the directory wins a tie. cx or cy of 0 asks for the first entry's size,
// which is what loading with a size of 0 without the default-size flag does ("uses the actual resource
// size; if the resource contains multiple images, the size of the first image").
int chooseIconEntry(const IconDirectory& directory, int cx, int cy, int displayBits);

// Reads the directory, chooses as chooseIconEntry does and decodes that image.
Result<IconImage> decodeIcon(std::span<const std::uint8_t> file, int cx, int cy, int displayBits);

// Reads the file, then as decodeIcon.
Result<IconImage> decodeIconFile(const std::filesystem::path& path, int cx, int cy, int displayBits);

} // namespace codecs
