// The entry points of the bitmap decoder: where header, colour table and pixels lie in each form.
#include "codecs/BmpDecoder.h"

#include "codecs/DibHeader.h"
#include "codecs/FileBytes.h"
#include "codecs/LittleEndian.h"

#include <algorithm>
#include <string>

namespace codecs {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

Error tableDoesNotFit(const DibHeader& header, std::size_t room) {
    return Error{"the colour table of " + std::to_string(header.tableEntries) + " entries needs " +
                 std::to_string(header.tableEntries * header.tableEntrySize) + " bytes, " +
                 std::to_string(room) + " follow the header"};
}

// Only palette bitmaps use their table; deeper ones may carry one (a hint for palette displays) that
// needs to be present only where the pixels follow it.
std::span<const std::uint8_t> paletteBytes(const DibHeader& header, std::span<const std::uint8_t> info) {
    if (header.bitCount > 8) {
        return {};
    }
    const std::size_t room = info.size() - std::min(info.size(), header.tableOffset);
    return info.subspan(info.size() - room, std::min(room, header.tableEntries * header.tableEntrySize));
}

} // namespace

Result<BmpImage> decodeBmp(std::span<const std::uint8_t> file) {
    if (file.size() < kFileHeaderSize) {
        return Error{"the file is too short for a bitmap (" + std::to_string(file.size()) + " bytes)"};
    }
    if (file[0] == 'B' && file[1] == 'A') {
        return Error{"OS/2 bitmap arrays are not supported"};
    }
    if (file[0] != 'B' || file[1] != 'M') {
        return Error{"not a bitmap file: it does not start with \"BM\""};
    }
    auto header = parseDibHeader(file.subspan(kFileHeaderSize), DibColors::Rgb);
    if (!header) {
        return Error{header.error()};
    }
    const std::uint32_t pixelOffset = readLe32(file.data() + 10);
    if (pixelOffset > file.size()) {
        return Error{"the pixel offset " + std::to_string(pixelOffset) +
                     " lies beyond the end of the file (" + std::to_string(file.size()) + " bytes)"};
    }
    if (pixelOffset < kFileHeaderSize + header->tableOffset) {
        return Error{"the pixel offset " + std::to_string(pixelOffset) + " lies inside the bitmap header"};
    }
    // The table ends where the pixels begin: older writers store fewer entries than the depth allows
    // and let the pixel offset say so.
    const auto info = file.subspan(kFileHeaderSize, pixelOffset - kFileHeaderSize);
    return decodeDibPixels(header.value(), paletteBytes(header.value(), info), file.subspan(pixelOffset));
}

Result<BmpImage> decodeBmpFile(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto image = decodeBmp(bytes.value());
    if (!image) {
        return Error{path.string() + ": " + image.error()};
    }
    return image;
}

Result<BmpImage> decodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                           DibColors colors) {
    auto header = parseDibHeader(info, colors);
    if (!header) {
        return Error{header.error()};
    }
    if (header->bitCount <= 8 && header->tableEnd() > info.size()) {
        return tableDoesNotFit(header.value(), info.size() - header->tableOffset);
    }
    return decodeDibPixels(header.value(), paletteBytes(header.value(), info), bits);
}

Result<BmpImage> decodePackedDib(std::span<const std::uint8_t> packed, DibColors colors) {
    auto header = parseDibHeader(packed, colors);
    if (!header) {
        return Error{header.error()};
    }
    if (header->tableEnd() > packed.size()) {
        return tableDoesNotFit(header.value(), packed.size() - header->tableOffset);
    }
    const auto info = packed.first(header->tableEnd());
    return decodeDibPixels(header.value(), paletteBytes(header.value(), info), packed.subspan(info.size()));
}

} // namespace codecs
