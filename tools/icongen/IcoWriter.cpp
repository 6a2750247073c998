#include "IcoWriter.h"

#include "Palette.h"

namespace icongen {

namespace {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void u8(unsigned v) { m_out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

private:
    std::vector<std::uint8_t>& m_out;
};

std::size_t imageBytes(const PixelMap& image) {
    return kBitmapInfoHeaderSize + kPaletteSize * 4 +
           (paddedRowBytes(image.width, kIconBitCount) + paddedRowBytes(image.width, 1)) * image.height;
}

// A side of 256 is written as 0 in the directory, as the format requires.
unsigned directorySide(int side) {
    return side == 256 ? 0 : static_cast<unsigned>(side);
}

void writeBitmapHeader(ByteWriter& w, const PixelMap& image) {
    w.u32(kBitmapInfoHeaderSize);
    w.u32(static_cast<std::uint32_t>(image.width));
    w.u32(static_cast<std::uint32_t>(image.height * 2)); // colour rows and mask rows
    w.u16(1);                                            // planes
    w.u16(kIconBitCount);
    w.u32(0); // BI_RGB
    w.u32(static_cast<std::uint32_t>(imageBytes(image) - kBitmapInfoHeaderSize - kPaletteSize * 4));
    w.u32(0); // pixels per metre, x and y
    w.u32(0);
    w.u32(0); // all colours of the table used
    w.u32(0); // all important
    for (const PaletteEntry& entry : standardPalette()) {
        w.u8(entry.rgb.b);
        w.u8(entry.rgb.g);
        w.u8(entry.rgb.r);
        w.u8(0);
    }
}

// Transparent pixels are black in the colour rows, so that AND with the mask and XOR with the
// colour leave the background as it was.
void writeColourRows(std::vector<std::uint8_t>& out, const PixelMap& image) {
    const std::size_t rowBytes = paddedRowBytes(image.width, kIconBitCount);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t row = out.size();
        out.resize(row + rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const int index = image.transparentAt(x, y) ? 0 : image.at(x, y);
            out[row + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
    }
}

void writeMaskRows(std::vector<std::uint8_t>& out, const PixelMap& image) {
    const std::size_t rowBytes = paddedRowBytes(image.width, 1);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t row = out.size();
        out.resize(row + rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            if (image.transparentAt(x, y)) {
                out[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> encodeIcon(std::span<const PixelMap> images) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.u16(0); // reserved
    w.u16(1); // icon, not cursor
    w.u16(static_cast<unsigned>(images.size()));

    std::size_t offset = kIconDirSize + kIconDirEntrySize * images.size();
    for (const PixelMap& image : images) {
        w.u8(directorySide(image.width));
        w.u8(directorySide(image.height));
        w.u8(kPaletteSize); // colours in the image's table
        w.u8(0);            // reserved
        w.u16(1);           // planes
        w.u16(kIconBitCount);
        w.u32(static_cast<std::uint32_t>(imageBytes(image)));
        w.u32(static_cast<std::uint32_t>(offset));
        offset += imageBytes(image);
    }
    for (const PixelMap& image : images) {
        writeBitmapHeader(w, image);
        writeColourRows(out, image);
        writeMaskRows(out, image);
    }
    return out;
}

} // namespace icongen
