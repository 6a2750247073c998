#include "codecs/DibHeader.h"

#include "codecs/LittleEndian.h"

#include <optional>
#include <string>

namespace codecs {

namespace {

enum class HeaderForm { Core, Windows, Os2 };

Result<HeaderForm> classify(std::uint32_t size) {
    switch (size) {
    case 12:
        return HeaderForm::Core;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return HeaderForm::Windows;
    default:
        if (size >= 16 && size <= 64) {
            return HeaderForm::Os2;
        }
        return Error{"unknown bitmap header size " + std::to_string(size) +
                     " (expected 12, 40, 52, 56, 108, 124, or 16 to 64 for OS/2)"};
    }
}

Result<BmpCompression> compressionOf(std::uint32_t value, HeaderForm form) {
    if (form == HeaderForm::Os2 && value == 3) {
        return Error{"OS/2 Huffman-compressed bitmaps are not supported"};
    }
    if (form == HeaderForm::Os2 && value == 4) {
        return Error{"OS/2 RLE24-compressed bitmaps are not supported"};
    }
    // Bit masks belong to the Windows headers (after the 40-byte one, inside the larger ones).
    if (form == HeaderForm::Os2 && value == 6) {
        return Error{"OS/2 bitmaps have no bit masks (compression 6)"};
    }
    switch (value) {
    case 0:
        return BmpCompression::Rgb;
    case 1:
        return BmpCompression::Rle8;
    case 2:
        return BmpCompression::Rle4;
    case 3:
        return BmpCompression::Bitfields;
    case 4:
        return Error{"bitmaps holding JPEG data are not supported"};
    case 5:
        return Error{"bitmaps holding PNG data are not supported"};
    case 6:
        return BmpCompression::AlphaBitfields;
    default:
        return Error{"unknown bitmap compression " + std::to_string(value)};
    }
}

std::optional<Error> checkSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return Error{"bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                     " has no pixels"};
    }
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels) {
        return Error{"bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                     " exceeds the limit of " + std::to_string(kMaxBitmapSide) + " pixels a side and " +
                     std::to_string(kMaxBitmapPixels) + " pixels in all"};
    }
    return std::nullopt;
}

std::optional<Error> checkDepth(int bitCount, BmpCompression compression, bool topDown) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    case 2:
        return Error{"2 bits per pixel is not a Windows bitmap depth"};
    default:
        return Error{"unsupported bitmap depth of " + std::to_string(bitCount) + " bits per pixel"};
    }
    const bool rle = compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
    if (compression == BmpCompression::Rle8 && bitCount != 8) {
        return Error{"RLE8 compression needs 8 bits per pixel, the header says " + std::to_string(bitCount)};
    }
    if (compression == BmpCompression::Rle4 && bitCount != 4) {
        return Error{"RLE4 compression needs 4 bits per pixel, the header says " + std::to_string(bitCount)};
    }
    if ((compression == BmpCompression::Bitfields || compression == BmpCompression::AlphaBitfields) &&
        bitCount != 16 && bitCount != 32) {
        return Error{"bit fields need 16 or 32 bits per pixel, the header says " + std::to_string(bitCount)};
    }
    if (rle && topDown) {
        return Error{"a run-length compressed bitmap cannot be stored top-down"};
    }
    return std::nullopt;
}

// Reads the bit masks of a bit-field bitmap; returns how many bytes of masks follow the header.
Result<std::size_t> readMasks(std::span<const std::uint8_t> info, DibHeader& header) {
    const bool withAlpha = header.compression == BmpCompression::AlphaBitfields;
    if (header.headerSize == 40) {
        const std::size_t count = withAlpha ? 4 : 3;
        if (info.size() < 40 + count * 4) {
            return Error{"the bit masks after the bitmap header are missing"};
        }
        for (std::size_t i = 0; i < count; ++i) {
            header.masks[i] = readLe32(info.data() + 40 + i * 4);
        }
        header.masks[3] = withAlpha ? header.masks[3] : 0;
        return count * 4;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        header.masks[i] = readLe32(info.data() + 40 + i * 4);
    }
    header.masks[3] = header.headerSize >= 56 ? readLe32(info.data() + 52) : 0;
    return std::size_t{0};
}

void setDefaultMasks(DibHeader& header) {
    if (header.bitCount == 16) {
        header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (header.bitCount == 32) {
        // The fourth byte is kept as stored; the caller decides whether it means anything.
        header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    }
}

} // namespace

Result<DibHeader> parseDibHeader(std::span<const std::uint8_t> info, DibColors colors) {
    if (info.size() < 4) {
        return Error{"the bitmap header is missing"};
    }
    DibHeader header;
    header.headerSize = readLe32(info.data());
    auto form = classify(header.headerSize);
    if (!form) {
        return Error{form.error()};
    }
    if (info.size() < header.headerSize) {
        return Error{"the bitmap header is truncated: it declares " + std::to_string(header.headerSize) +
                     " bytes, " + std::to_string(info.size()) + " are present"};
    }
    const std::uint8_t* p = info.data();
    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    std::uint32_t compression = 0;
    if (form.value() == HeaderForm::Core) {
        header.coreHeader = true;
        width = readLe16(p + 4);
        height = readLe16(p + 6);
        planes = readLe16(p + 8);
        header.bitCount = readLe16(p + 10);
    } else {
        width = readLe32Signed(p + 4);
        height = readLe32Signed(p + 8);
        planes = readLe16(p + 12);
        header.bitCount = readLe16(p + 14);
        compression = header.headerSize >= 20 ? readLe32(p + 16) : 0;
        header.colorsUsed = header.headerSize >= 36 ? readLe32(p + 32) : 0;
    }
    if (planes != 1) {
        return Error{"a bitmap must have 1 plane, the header says " + std::to_string(planes)};
    }
    auto kind = compressionOf(compression, form.value());
    if (!kind) {
        return Error{kind.error()};
    }
    header.compression = kind.value();
    header.topDown = height < 0;
    if (auto e = checkSize(width, header.topDown ? -height : height); e) {
        return *e;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(header.topDown ? -height : height);
    if (auto e = checkDepth(header.bitCount, header.compression, header.topDown); e) {
        return *e;
    }

    std::size_t maskBytes = 0;
    if (header.compression == BmpCompression::Bitfields ||
        header.compression == BmpCompression::AlphaBitfields) {
        auto read = readMasks(info, header);
        if (!read) {
            return Error{read.error()};
        }
        maskBytes = read.value();
    } else {
        setDefaultMasks(header);
    }

    header.tableOffset = header.headerSize + maskBytes;
    header.tableEntrySize = colors == DibColors::PaletteIndices ? 2 : header.coreHeader ? 3 : 4;
    if (header.bitCount <= 8) {
        header.tableEntries = header.colorsUsed != 0 ? header.colorsUsed : std::size_t{1} << header.bitCount;
    } else {
        header.tableEntries = header.colorsUsed;
    }
    return header;
}

} // namespace codecs
