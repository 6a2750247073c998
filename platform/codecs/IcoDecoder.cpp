#include "codecs/IcoDecoder.h"

#include "codecs/DibHeader.h"
#include "codecs/FileBytes.h"
#include "codecs/LittleEndian.h"
#include "codecs/PngCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace codecs {

namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// The depth an image's own header states, for entries that leave their bit count 0.
int peekBitCount(std::span<const std::uint8_t> image) {
    if (isPng(image)) {
        return 32;
    }
    if (image.size() >= 16 && readLe32(image.data()) == 12) {
        return readLe16(image.data() + 10);
    }
    if (image.size() >= 16 && readLe32(image.data()) >= 16) {
        return readLe16(image.data() + 14);
    }
    return 0;
}

std::uint32_t readBe32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size an image's own header states (a bitmap's without its mask rows), when it can be read;
// nothing is decoded for it.
std::optional<std::pair<std::int64_t, std::int64_t>> statedSize(std::span<const std::uint8_t> image) {
    constexpr std::size_t kPngHeaderEnd = 24; // signature, chunk length, "IHDR", width, height
    if (isPng(image)) {
        if (image.size() < kPngHeaderEnd || std::memcmp(image.data() + 12, "IHDR", 4) != 0) {
            return std::nullopt;
        }
        return std::pair<std::int64_t, std::int64_t>{readBe32(image.data() + 16),
                                                     readBe32(image.data() + 20)};
    }
    auto header = parseDibHeader(image, DibColors::Rgb);
    if (!header) {
        return std::nullopt;
    }
    return std::pair<std::int64_t, std::int64_t>{header->width, header->height / 2};
}

Error sizeDisagrees(std::int64_t width, std::int64_t height, const IconEntry& entry) {
    return Error{"the icon image is " + std::to_string(width) + " x " + std::to_string(height) +
                 ", its directory entry says " + std::to_string(entry.width) + " x " +
                 std::to_string(entry.height)};
}

IconImage fromPng(PngImage&& png) {
    IconImage icon;
    icon.width = png.width;
    icon.height = png.height;
    icon.bitCount = 32;
    icon.storedAsPng = true;
    icon.pixels = std::move(png.pixels);
    icon.mask.resize(icon.pixels.size());
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        icon.mask[i] = (icon.pixels[i] >> 24) == 0 ? 1 : 0;
    }
    return icon;
}

// The AND mask: 1 bit per pixel, rows padded to 32 bits, bottom row first, stored like the colour rows.
std::vector<std::uint8_t> readMask(std::span<const std::uint8_t> bits, int width, int height) {
    const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int s = 0; s < height; ++s) {
        const std::uint8_t* row = bits.data() + static_cast<std::size_t>(s) * stride;
        std::uint8_t* out =
            mask.data() + static_cast<std::size_t>(height - 1 - s) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            out[x] = (row[x / 8] >> (7 - (x & 7))) & 1;
        }
    }
    return mask;
}

Result<IconImage> fromBitmap(std::span<const std::uint8_t> image) {
    auto parsed = parseDibHeader(image, DibColors::Rgb);
    if (!parsed) {
        return Error{"icon bitmap: " + parsed.error()};
    }
    DibHeader header = parsed.value();
    if (header.compression != BmpCompression::Rgb && header.compression != BmpCompression::Bitfields) {
        return Error{"icon bitmaps must be uncompressed"};
    }
    if (header.topDown || header.height % 2 != 0) {
        return Error{"an icon bitmap holds colour rows and mask rows bottom-up, so its height (" +
                     std::to_string(header.height) + ") must be positive and even"};
    }
    header.height /= 2;
    if (header.tableEnd() > image.size()) {
        return Error{"the icon's colour table of " + std::to_string(header.tableEntries) +
                     " entries lies beyond the image's bytes"};
    }
    const auto bits = image.subspan(header.tableEnd());
    const std::size_t colourBytes = header.stride() * static_cast<std::size_t>(header.height);
    const std::size_t maskBytes = (static_cast<std::size_t>(header.width) + 31) / 32 * 4 * header.height;
    if (bits.size() < colourBytes + maskBytes) {
        return Error{"the icon bitmap holds " + std::to_string(bits.size()) +
                     " bytes of pixels; its colour and mask rows need " +
                     std::to_string(colourBytes + maskBytes)};
    }
    auto colour =
        decodeDibPixels(header, image.subspan(header.tableOffset, header.tableEnd() - header.tableOffset),
                        bits.first(colourBytes));
    if (!colour) {
        return Error{"icon bitmap: " + colour.error()};
    }

    IconImage icon;
    icon.width = header.width;
    icon.height = header.height;
    icon.bitCount = header.bitCount;
    icon.mask = readMask(bits.subspan(colourBytes), header.width, header.height);
    icon.pixels = std::move(colour->pixels);
    const auto& alpha = colour->alpha;
    const bool ownAlpha = std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; });
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        const std::uint32_t a = ownAlpha ? alpha[i] : (icon.mask[i] ? 0 : 255);
        icon.pixels[i] |= a << 24;
    }
    return icon;
}

std::string entryName(std::size_t index) {
    return "icon image " + std::to_string(index + 1);
}

// Distance of an entry's size from the asked one; sizes that fit come before all that do not.
std::int64_t sizeRank(const IconEntry& e, int cx, int cy) {
    const bool fits = e.width <= cx && e.height <= cy;
    const std::int64_t distance = std::abs(cx - e.width) + std::abs(cy - e.height);
    return fits ? distance : (std::int64_t{1} << 32) + distance;
}

int effectiveBitCount(const IconEntry& e) {
    if (e.bitCount != 0) {
        return e.bitCount;
    }
    if (e.imageBitCount != 0) {
        return e.imageBitCount;
    }
    if (e.colorCount == 0) {
        return 8;
    }
    return e.colorCount <= 2 ? 1 : e.colorCount <= 16 ? 4 : 8;
}

// Lower is better: the display's depth, then deeper ones not above it, then the shallowest above it.
int depthRank(int bits, int displayBits) {
    if (bits == displayBits) {
        return 0;
    }
    if (bits < displayBits) {
        return 1 + (displayBits - bits);
    }
    return 1000 + bits;
}

} // namespace

Result<IconDirectory> readIconDirectory(std::span<const std::uint8_t> file) {
    if (file.size() < kDirectoryHeaderSize) {
        return Error{"the file is too short for an icon directory (" + std::to_string(file.size()) +
                     " bytes)"};
    }
    const auto reserved = readLe16(file.data());
    const auto type = readLe16(file.data() + 2);
    const std::size_t count = readLe16(file.data() + 4);
    if (reserved != 0 || type != 1) {
        return Error{type == 2 && reserved == 0
                         ? "a cursor file, not an icon file"
                         : "not an icon file: the directory starts with " + std::to_string(reserved) + ", " +
                               std::to_string(type) + " instead of 0, 1"};
    }
    if (count == 0) {
        return Error{"the icon directory lists no images"};
    }
    const std::size_t directoryEnd = kDirectoryHeaderSize + count * kEntrySize;
    if (directoryEnd > file.size()) {
        return Error{"the icon directory is truncated: " + std::to_string(count) + " entries need " +
                     std::to_string(directoryEnd) + " bytes, the file has " + std::to_string(file.size())};
    }
    IconDirectory directory;
    try {
        directory.entries.reserve(count);
    } catch (const std::bad_alloc&) {
        return notEnoughMemory("an icon directory of " + std::to_string(count) + " entries");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = file.data() + kDirectoryHeaderSize + i * kEntrySize;
        IconEntry e;
        e.width = p[0] == 0 ? 256 : p[0];
        e.height = p[1] == 0 ? 256 : p[1];
        e.colorCount = p[2];
        e.planes = readLe16(p + 4);
        e.bitCount = readLe16(p + 6);
        e.bytesInResource = readLe32(p + 8);
        e.imageOffset = readLe32(p + 12);
        const std::uint64_t end = std::uint64_t{e.imageOffset} + e.bytesInResource;
        if (e.bytesInResource == 0 || e.imageOffset < directoryEnd || end > file.size()) {
            return Error{entryName(i) + " (offset " + std::to_string(e.imageOffset) + ", " +
                         std::to_string(e.bytesInResource) +
                         " bytes) does not lie in the file after the directory (" +
                         std::to_string(file.size()) + " bytes)"};
        }
        e.imageBitCount = peekBitCount(file.subspan(e.imageOffset, e.bytesInResource));
        directory.entries.push_back(e);
    }
    return directory;
}

Result<IconImage> decodeIconImage(std::span<const std::uint8_t> image) {
    try {
        if (isPng(image)) {
            auto png = decodePng(image);
            if (!png) {
                return Error{"icon image: " + png.error()};
            }
            return fromPng(std::move(png.value()));
        }
        return fromBitmap(image);
    } catch (const std::bad_alloc&) {
        return notEnoughMemory("an icon image and its mask");
    }
}

Result<IconImage> decodeIconEntry(std::span<const std::uint8_t> file, const IconEntry& entry) {
    const std::uint64_t end = std::uint64_t{entry.imageOffset} + entry.bytesInResource;
    if (end > file.size()) {
        return Error{"the icon image lies beyond the end of the file"};
    }
    const auto bytes = file.subspan(entry.imageOffset, entry.bytesInResource);
    // An image whose header declares a larger picture than its entry is refused before room is made
    // for its pixels: a small compressed image can declare a huge one.
    if (const auto stated = statedSize(bytes);
        stated && (stated->first > entry.width || stated->second > entry.height)) {
        return sizeDisagrees(stated->first, stated->second, entry);
    }
    auto image = decodeIconImage(bytes);
    if (!image) {
        return image;
    }
    if (image->width != entry.width || image->height != entry.height) {
        return sizeDisagrees(image->width, image->height, entry);
    }
    return image;
}

int chooseIconEntry(const IconDirectory& directory, int cx, int cy, int displayBits) {
    if (directory.entries.empty()) {
        return -1;
    }
    const IconEntry& first = directory.entries.front();
    cx = cx > 0 ? cx : first.width;
    cy = cy > 0 ? cy : first.height;
    int best = 0;
    for (std::size_t i = 1; i < directory.entries.size(); ++i) {
        const IconEntry& e = directory.entries[i];
        const IconEntry& b = directory.entries[static_cast<std::size_t>(best)];
        const auto size = sizeRank(e, cx, cy);
        const auto bestSize = sizeRank(b, cx, cy);
        if (size < bestSize ||
            (size == bestSize && e.width == b.width && e.height == b.height &&
             depthRank(effectiveBitCount(e), displayBits) < depthRank(effectiveBitCount(b), displayBits))) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

Result<IconImage> decodeIcon(std::span<const std::uint8_t> file, int cx, int cy, int displayBits) {
    auto directory = readIconDirectory(file);
    if (!directory) {
        return Error{directory.error()};
    }
    const int chosen = chooseIconEntry(directory.value(), cx, cy, displayBits);
    return decodeIconEntry(file, directory->entries[static_cast<std::size_t>(chosen)]);
}

Result<IconImage> decodeIconFile(const std::filesystem::path& path, int cx, int cy, int displayBits) {
    auto bytes = readFileBytes(path);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto icon = decodeIcon(bytes.value(), cx, cy, displayBits);
    if (!icon) {
        return Error{path.string() + ": " + icon.error()};
    }
    return icon;
}

} // namespace codecs
