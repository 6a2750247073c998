// Pixel decoding of a bitmap whose header has been read and checked: uncompressed rows of every depth,
// bit fields and run-length data, into top-down 0x00RRGGBB pixels (plus indices and alpha).
#include "codecs/DibHeader.h"

#include "codecs/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>

namespace codecs {

namespace {

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits. Narrower channels repeat
// their bits downwards (5 bits 10000 become 10000100), so full scale stays full scale.
class Channel {
public:
    explicit Channel(std::uint32_t mask) : m_mask(mask) {
        if (mask == 0) {
            return;
        }
        m_shift = std::countr_zero(mask);
        const int span = 32 - std::countl_zero(mask) - m_shift;
        m_drop = span > 8 ? span - 8 : 0;
        const int bits = span - m_drop;
        for (std::uint32_t v = 0; v < (1u << bits); ++v) {
            const std::uint32_t top = v << (8 - bits);
            std::uint32_t wide = 0;
            for (int k = 0; k < 8; k += bits) {
                wide |= top >> k;
            }
            m_scale[v] = static_cast<std::uint8_t>(wide);
        }
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        return m_scale[((pixel & m_mask) >> m_shift) >> m_drop];
    }

private:
    std::uint32_t m_mask;
    int m_shift = 0;
    int m_drop = 0;
    std::uint8_t m_scale[256] = {};
};

struct DecodeContext {
    const DibHeader& header;
    std::span<const std::uint8_t> bits;
    BmpImage& image;

    std::size_t width() const { return static_cast<std::size_t>(header.width); }
    // Rows are counted in storage order; this is where stored row `stored` goes in the top-down image.
    std::size_t destRow(int stored) const {
        return static_cast<std::size_t>(header.topDown ? stored : header.height - 1 - stored);
    }
    const std::uint8_t* storedRow(int stored) const {
        return bits.data() + static_cast<std::size_t>(stored) * header.stride();
    }
};

std::vector<std::uint32_t> readColorTable(const DibHeader& header, std::span<const std::uint8_t> table,
                                          int& colorsInFile) {
    const std::size_t size = std::size_t{1} << header.bitCount;
    std::vector<std::uint32_t> colors(size, 0);
    const std::size_t given = std::min({header.tableEntries, table.size() / header.tableEntrySize, size});
    for (std::size_t i = 0; i < given; ++i) {
        const std::uint8_t* e = table.data() + i * header.tableEntrySize;
        colors[i] = header.tableEntrySize == 2
                        ? readLe16(e)
                        : (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | std::uint32_t{e[0]};
    }
    colorsInFile = static_cast<int>(given);
    return colors;
}

void unpackIndexRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t width, int bitCount) {
    switch (bitCount) {
    case 8:
        std::memcpy(dst, src, width);
        break;
    case 4:
        for (std::size_t x = 0; x < width; ++x) {
            dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
        }
        break;
    default:
        for (std::size_t x = 0; x < width; ++x) {
            dst[x] = (src[x / 8] >> (7 - (x & 7))) & 1;
        }
        break;
    }
}

void decodeIndexed(const DecodeContext& c) {
    const std::size_t w = c.width();
    for (int s = 0; s < c.header.height; ++s) {
        unpackIndexRow(c.storedRow(s), c.image.indices.data() + c.destRow(s) * w, w, c.header.bitCount);
    }
}

// Run-length data: pairs (count, index) repeat an index; (0, 0) ends a row, (0, 1) the picture,
// (0, 2, dx, dy) moves the position, (0, n >= 3) introduces n literal indices padded to 16 bits. Runs
// past the row are clipped, moves past the picture end it; untouched pixels keep index 0.
void decodeRle(const DecodeContext& c) {
    const bool four = c.header.compression == BmpCompression::Rle4;
    const int w = c.header.width;
    const int h = c.header.height;
    const std::uint8_t* b = c.bits.data();
    const std::size_t n = c.bits.size();
    std::size_t pos = 0;
    int x = 0;
    int row = 0;
    auto rowStart = [&] { return c.image.indices.data() + c.destRow(row) * c.width(); };
    std::uint8_t* out = rowStart();

    while (pos + 2 <= n && row < h) {
        const int count = b[pos];
        const std::uint8_t value = b[pos + 1];
        pos += 2;
        if (count != 0) {
            const int run = std::min(count, w - x);
            if (four) {
                const std::uint8_t pair[2] = {static_cast<std::uint8_t>(value >> 4),
                                              static_cast<std::uint8_t>(value & 0x0F)};
                for (int i = 0; i < run; ++i) {
                    out[x + i] = pair[i & 1];
                }
            } else if (run > 0) {
                std::memset(out + x, value, static_cast<std::size_t>(run));
            }
            x = std::min(x + count, w);
            continue;
        }
        switch (value) {
        case 0:
            x = 0;
            if (++row < h) {
                out = rowStart();
            }
            break;
        case 1:
            return;
        case 2:
            if (pos + 2 > n) {
                return;
            }
            x = std::min(x + b[pos], w);
            row += b[pos + 1];
            pos += 2;
            if (row < h) {
                out = rowStart();
            }
            break;
        default: {
            const std::size_t available = n - pos;
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            const int literal =
                static_cast<int>(std::min<std::size_t>(value, four ? available * 2 : available));
            const int run = std::min(literal, w - x);
            for (int i = 0; i < run; ++i) {
                out[x + i] = four ? ((b[pos + i / 2] >> ((i & 1) ? 0 : 4)) & 0x0F) : b[pos + i];
            }
            x = std::min(x + literal, w);
            pos += std::min((bytes + 1) & ~std::size_t{1}, available);
            break;
        }
        }
    }
}

void mapIndices(BmpImage& image) {
    const std::uint32_t* table = image.colorTable.data();
    const std::uint8_t* index = image.indices.data();
    std::uint32_t* out = image.pixels.data();
    const std::size_t count = image.pixels.size();
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = table[index[i]];
    }
}

void decode24(const DecodeContext& c) {
    const std::size_t w = c.width();
    for (int s = 0; s < c.header.height; ++s) {
        const std::uint8_t* src = c.storedRow(s);
        std::uint32_t* dst = c.image.pixels.data() + c.destRow(s) * w;
        for (std::size_t x = 0; x < w; ++x, src += 3) {
            dst[x] = (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[1]} << 8) | src[0];
        }
    }
}

// 32 bits with red, green and blue in the usual bytes: no shifting or scaling needed.
void decode32Plain(const DecodeContext& c, bool withAlpha) {
    const std::size_t w = c.width();
    for (int s = 0; s < c.header.height; ++s) {
        const std::uint8_t* src = c.storedRow(s);
        const std::size_t row = c.destRow(s) * w;
        std::uint32_t* dst = c.image.pixels.data() + row;
        for (std::size_t x = 0; x < w; ++x) {
            dst[x] = readLe32(src + x * 4) & 0x00FFFFFF;
        }
        if (withAlpha) {
            std::uint8_t* alpha = c.image.alpha.data() + row;
            for (std::size_t x = 0; x < w; ++x) {
                alpha[x] = src[x * 4 + 3];
            }
        }
    }
}

void decodeMasked(const DecodeContext& c, bool withAlpha) {
    const Channel red(c.header.masks[0]);
    const Channel green(c.header.masks[1]);
    const Channel blue(c.header.masks[2]);
    const Channel alphaChannel(c.header.masks[3]);
    const std::size_t w = c.width();
    const bool wide = c.header.bitCount == 32;
    for (int s = 0; s < c.header.height; ++s) {
        const std::uint8_t* src = c.storedRow(s);
        const std::size_t row = c.destRow(s) * w;
        std::uint32_t* dst = c.image.pixels.data() + row;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t v = wide ? readLe32(src + x * 4) : readLe16(src + x * 2);
            dst[x] = (std::uint32_t{red(v)} << 16) | (std::uint32_t{green(v)} << 8) | blue(v);
            if (withAlpha) {
                c.image.alpha[row + x] = alphaChannel(v);
            }
        }
    }
}

// The colour table and room for the decoded picture: pixels, and indices or alpha where the bitmap has
// them; false when memory runs out.
bool makeRoom(BmpImage& image, const DibHeader& header, std::span<const std::uint8_t> table, bool withAlpha) {
    const std::size_t count =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    try {
        if (header.bitCount <= 8) {
            image.colorTable = readColorTable(header, table, image.colorsInFile);
            image.indices.resize(count);
        }
        image.pixels.resize(count);
        if (withAlpha) {
            image.alpha.resize(count);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool plainMasks(const DibHeader& h) {
    return h.masks[0] == 0x00FF0000 && h.masks[1] == 0x0000FF00 && h.masks[2] == 0x000000FF &&
           (h.masks[3] == 0 || h.masks[3] == 0xFF000000);
}

} // namespace

Result<BmpImage> decodeDibPixels(const DibHeader& header, std::span<const std::uint8_t> table,
                                 std::span<const std::uint8_t> bits) {
    const bool compressed =
        header.compression == BmpCompression::Rle8 || header.compression == BmpCompression::Rle4;
    if (!compressed) {
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(header.width) * header.bitCount + 7) / 8;
        const std::uint64_t needed = header.stride() * (header.height - 1) + rowBytes;
        if (bits.size() < needed) {
            return Error{"the pixel data holds " + std::to_string(bits.size()) + " bytes; " +
                         std::to_string(header.height) + " rows of " + std::to_string(header.width) +
                         " pixels at " + std::to_string(header.bitCount) + " bits need " +
                         std::to_string(needed)};
        }
    }

    BmpImage image;
    image.width = header.width;
    image.height = header.height;
    image.bitCount = header.bitCount;
    image.compression = header.compression;
    image.topDown = header.topDown;
    image.headerSize = static_cast<int>(header.headerSize);
    const bool indexed = header.bitCount <= 8;
    const bool withAlpha = !indexed && header.masks[3] != 0;
    if (indexed && table.size() < header.tableEntrySize) {
        return Error{"the bitmap has no colour table"};
    }
    if (!makeRoom(image, header, table, withAlpha)) {
        return notEnoughMemory("a bitmap of " + std::to_string(header.width) + " x " +
                               std::to_string(header.height) + " pixels");
    }
    const DecodeContext context{header, bits, image};

    if (indexed) {
        if (compressed) {
            decodeRle(context);
        } else {
            decodeIndexed(context);
        }
        mapIndices(image);
        return image;
    }

    if (header.bitCount == 24) {
        decode24(context);
    } else if (header.bitCount == 32 && plainMasks(header)) {
        decode32Plain(context, withAlpha);
    } else {
        decodeMasked(context, withAlpha);
    }
    return image;
}

} // namespace codecs
