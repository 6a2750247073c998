#include "gdi/DibSource.h"

#include "gdi/ColorMapping.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace gdi {
namespace {

constexpr std::size_t kMaxTableEntries = 256;

std::uint32_t rgbFromQuad(const std::uint8_t* e) {
    return (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[1]} << 8) | e[0];
}

} // namespace

bool DibLayout::readsInPlace() const {
    if (coreHeader || compression != BI_RGB)
        return false;
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

std::optional<DibLayout> readDibLayout(const BITMAPINFO* bmi, UINT usage) {
    if (!bmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return std::nullopt;
    DibLayout layout;
    const DWORD size = bmi->bmiHeader.biSize;
    if (size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, bmi, sizeof core);
        layout.coreHeader = true;
        layout.width = core.bcWidth;
        layout.height = core.bcHeight;
        layout.bitCount = core.bcBitCount;
        layout.entrySize = usage == DIB_PAL_COLORS ? 2 : 3;
        layout.entries = layout.bitCount <= 8 ? std::size_t{1} << layout.bitCount : 0;
        layout.infoSize = size + layout.entries * layout.entrySize;
    } else if (size >= sizeof(BITMAPINFOHEADER) && size <= 124) {
        const BITMAPINFOHEADER& h = bmi->bmiHeader;
        if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1)
            return std::nullopt;
        layout.width = h.biWidth;
        layout.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        layout.topDown = h.biHeight < 0;
        layout.bitCount = h.biBitCount;
        layout.compression = h.biCompression;
        layout.sizeImage = h.biSizeImage;
        layout.entrySize = usage == DIB_PAL_COLORS ? 2 : 4;
        if (layout.bitCount <= 8)
            layout.entries = h.biClrUsed
                                 ? std::min<std::size_t>(h.biClrUsed, std::size_t{1} << layout.bitCount)
                                 : std::size_t{1} << layout.bitCount;
        else
            layout.entries = std::min<std::size_t>(h.biClrUsed, kMaxTableEntries);
        const std::size_t masks =
            (size == sizeof(BITMAPINFOHEADER) && (h.biCompression == BI_BITFIELDS || h.biCompression == 6))
                ? 12
                : 0;
        layout.infoSize = size + masks + layout.entries * layout.entrySize;
    } else {
        return std::nullopt;
    }
    if (layout.width <= 0 || layout.height <= 0)
        return std::nullopt;
    if (!(layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 16 ||
          layout.bitCount == 24 || layout.bitCount == 32))
        return std::nullopt;
    layout.stride = (static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    return layout;
}

DibSource::DibSource(const DibLayout& layout, const BITMAPINFO* bmi, const void* bits, int firstRow,
                     int rowCount, UINT usage, const DcObject& dc)
    : m_layout(layout), m_dc(dc), m_bits(static_cast<const std::uint8_t*>(bits)), m_firstRow(firstRow) {
    const auto* info = reinterpret_cast<const std::uint8_t*>(bmi);
    const int last = std::min(layout.height, firstRow + rowCount);
    if (!bits || firstRow < 0 || rowCount <= 0 || last <= firstRow) {
        m_problem = "no rows to draw";
        return;
    }
    // Storage rows [firstRow, last) as top-down rows.
    m_availableTop = layout.topDown ? firstRow : layout.height - last;
    m_availableBottom = layout.topDown ? last : layout.height - firstRow;

    // The colour table as surface pixel values.
    if (layout.bitCount <= 8) {
        const std::uint8_t* table = info + (layout.infoSize - layout.entries * layout.entrySize);
        m_lut.assign(std::size_t{1} << layout.bitCount, deviceImageColor(dc, 0));
        for (std::size_t i = 0; i < layout.entries; ++i) {
            const std::uint8_t* e = table + i * layout.entrySize;
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                std::memcpy(&index, e, 2);
                m_lut[i] = deviceColor(dc, PALETTEINDEX(index));
            } else {
                m_lut[i] = deviceImageColor(dc, rgbFromQuad(e));
            }
        }
    }
    if (layout.readsInPlace())
        return;

    // Other forms go through the decoder, which needs the whole bitmap.
    if (firstRow != 0 || last != layout.height) {
        m_problem = "a compressed or bit-field bitmap is drawn whole or not at all";
        return;
    }
    std::size_t bitsSize = layout.stride * static_cast<std::size_t>(layout.height);
    if (!layout.coreHeader && (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)) {
        if (layout.sizeImage == 0) {
            m_problem = "a compressed bitmap needs its data size (biSizeImage)";
            return;
        }
        bitsSize = layout.sizeImage;
    }
    auto decoded = codecs::decodeDib(
        std::span<const std::uint8_t>(info, layout.infoSize), std::span<const std::uint8_t>(m_bits, bitsSize),
        usage == DIB_PAL_COLORS ? codecs::DibColors::PaletteIndices : codecs::DibColors::Rgb);
    if (!decoded) {
        m_problem = decoded.error();
        return;
    }
    m_decoded = std::move(decoded).value();
}

const std::uint8_t* DibSource::row(int y) const {
    const int storageRow = m_layout.topDown ? y : m_layout.height - 1 - y;
    return m_bits + static_cast<std::size_t>(storageRow - m_firstRow) * m_layout.stride;
}

std::uint32_t DibSource::indexAt(int x, int y) const {
    if (m_decoded)
        return m_decoded->indices[static_cast<std::size_t>(y) * m_layout.width + x];
    const std::uint8_t* r = row(y);
    switch (m_layout.bitCount) {
    case 1:
        return (r[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
    default:
        return r[x];
    }
}

std::uint32_t DibSource::value(int x, int y) const {
    if (m_layout.bitCount <= 8)
        return m_lut[indexAt(x, y) & (m_lut.size() - 1)];
    std::uint32_t rgb = 0;
    if (m_decoded) {
        rgb = m_decoded->pixels[static_cast<std::size_t>(y) * m_layout.width + x];
    } else {
        const std::uint8_t* r = row(y);
        switch (m_layout.bitCount) {
        case 16: { // 5-5-5, each channel widened by repeating its top bits
            const unsigned v = r[x * 2] | (r[x * 2 + 1] << 8);
            const unsigned red = (v >> 10) & 31, green = (v >> 5) & 31, blue = v & 31;
            rgb = (((red << 3) | (red >> 2)) << 16) | (((green << 3) | (green >> 2)) << 8) |
                  ((blue << 3) | (blue >> 2));
            break;
        }
        case 24:
            rgb = rgbFromQuad(r + x * 3);
            break;
        default:
            rgb = rgbFromQuad(r + x * 4);
            break;
        }
    }
    return deviceImageColor(m_dc, rgb);
}

template <typename Out> void DibSource::readRowAs(int y, std::span<const int> xs, Out* out) const {
    const auto n = xs.size();
    if (m_decoded || m_layout.bitCount > 8 || m_layout.bitCount < 8) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<Out>(value(xs[i], y));
        return;
    }
    // 8 bits in place: one table look-up a pixel.
    const std::uint8_t* r = row(y);
    const std::uint32_t* lut = m_lut.data();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<Out>(lut[r[xs[i]]]);
}

void DibSource::readRow(int y, std::span<const int> xs, std::uint32_t* out) const {
    readRowAs(y, xs, out);
}
void DibSource::readRow(int y, std::span<const int> xs, std::uint8_t* out) const {
    readRowAs(y, xs, out);
}

} // namespace gdi
