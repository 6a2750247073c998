// The layer's PNG writer: 8-bit RGB or RGBA rows, filtered, compressed by ISA-L's deflate (a fast
// deflate of its own, in zlib format) and framed as PNG chunks: the signature, IHDR, one IDAT and IEND,
// each with its CRC-32.
#include "codecs/PngCodec.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>

namespace codecs {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC-32 of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
    putBigEndian32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + size));
    putBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// The rows of the source, filtered a strip at a time into one small buffer that stays in the cache.
class FilteredRows {
public:
    explicit FilteredRows(const PngSource& source)
        : m_source(source), m_channels(source.withAlpha ? 4 : 3),
          m_rowBytes(static_cast<std::size_t>(source.width) * static_cast<std::size_t>(m_channels)),
          m_rowsPerStrip(std::clamp<std::size_t>(kStripBytes / (m_rowBytes + 1), 1,
                                                 static_cast<std::size_t>(source.height))),
          m_previous(m_rowBytes, 0), m_current(m_rowBytes), m_strip((m_rowBytes + 1) * m_rowsPerStrip) {}

    bool AtEnd() const { return m_nextRow >= m_source.height; }

    // The next strip of rows, each as its filter type byte and its filtered bytes.
    std::span<const std::uint8_t> NextStrip() {
        std::size_t rows = 0;
        for (; rows < m_rowsPerStrip && !AtEnd(); ++rows, ++m_nextRow)
            FilterRow(m_strip.data() + rows * (m_rowBytes + 1));
        return {m_strip.data(), rows * (m_rowBytes + 1)};
    }

private:
    static constexpr std::size_t kStripBytes = 64 * 1024;

    void FilterRow(std::uint8_t* out) {
        const std::uint32_t* pixels =
            m_source.pixels.data() + static_cast<std::size_t>(m_nextRow) * m_source.stride;
        std::uint8_t* p = m_current.data();
        for (int x = 0; x < m_source.width; ++x, p += m_channels) {
            const std::uint32_t v = pixels[x];
            p[0] = static_cast<std::uint8_t>(v >> 16);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v);
            if (m_channels == 4)
                p[3] = static_cast<std::uint8_t>(v >> 24);
        }
        const PngRowFilter filter = m_source.encoding.filter;
        out[0] = static_cast<std::uint8_t>(filter);
        const std::uint8_t* row = m_current.data();
        const auto left = static_cast<std::size_t>(m_channels);
        switch (filter) {
        case PngRowFilter::None:
            std::memcpy(out + 1, row, m_rowBytes);
            break;
        case PngRowFilter::Sub:
            for (std::size_t i = 0; i < m_rowBytes; ++i)
                out[1 + i] = static_cast<std::uint8_t>(row[i] - (i >= left ? row[i - left] : 0));
            break;
        case PngRowFilter::Up:
            for (std::size_t i = 0; i < m_rowBytes; ++i)
                out[1 + i] = static_cast<std::uint8_t>(row[i] - m_previous[i]);
            break;
        }
        std::swap(m_previous, m_current);
    }

    const PngSource& m_source;
    int m_channels;
    std::size_t m_rowBytes;
    std::size_t m_rowsPerStrip;
    std::vector<std::uint8_t> m_previous;
    std::vector<std::uint8_t> m_current;
    std::vector<std::uint8_t> m_strip;
    int m_nextRow = 0;
};

// The zlib stream of the filtered rows, compressed strip by strip; false when ISA-L refuses.
bool deflateRows(FilteredRows& rows, int level, std::vector<std::uint8_t>& out) {
    static constexpr std::size_t kLevelBuffers[] = {0, ISAL_DEF_LVL1_DEFAULT, ISAL_DEF_LVL2_DEFAULT,
                                                    ISAL_DEF_LVL3_DEFAULT};
    static constexpr std::size_t kOutputStep = 64 * 1024;
    std::vector<std::uint8_t> levelBuffer(kLevelBuffers[level]);
    isal_zstream stream;
    isal_deflate_init(&stream);
    stream.gzip_flag = IGZIP_ZLIB;
    stream.level = static_cast<std::uint32_t>(level);
    stream.level_buf = levelBuffer.empty() ? nullptr : levelBuffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
    stream.flush = NO_FLUSH;
    std::size_t done = 0;
    do {
        const std::span<const std::uint8_t> strip = rows.NextStrip();
        stream.next_in = const_cast<std::uint8_t*>(strip.data());
        stream.avail_in = static_cast<std::uint32_t>(strip.size());
        stream.end_of_stream = rows.AtEnd() ? 1 : 0;
        // Until the strip is taken (and, after the last, until the stream has ended), with room for
        // what comes out.
        while (stream.avail_in > 0 || (stream.end_of_stream && stream.internal_state.state != ZSTATE_END)) {
            if (out.size() - done < kOutputStep)
                out.resize(done + 2 * kOutputStep);
            stream.next_out = out.data() + done;
            stream.avail_out = static_cast<std::uint32_t>(out.size() - done);
            if (isal_deflate(&stream) != COMP_OK)
                return false;
            done = out.size() - stream.avail_out;
        }
    } while (!rows.AtEnd());
    out.resize(done);
    return true;
}

} // namespace

Result<std::vector<std::uint8_t>> encodePng(const PngSource& source) {
    if (auto problem = checkPngSource(source))
        return *problem;
    const int level = source.encoding.level;
    if (level < 0 || level > 3)
        return Error{"the compression level " + std::to_string(level) + " is not one of 0 to 3"};
    try {
        FilteredRows rows(source);
        std::vector<std::uint8_t> compressed;
        if (!deflateRows(rows, level, compressed))
            return Error{"cannot compress the image data"};
        if (compressed.size() > 0x7FFFFFFFu)
            return Error{"the compressed image is too large for one PNG data chunk"};

        std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
        png.reserve(compressed.size() + 64);
        std::vector<std::uint8_t> header;
        putBigEndian32(header, static_cast<std::uint32_t>(source.width));
        putBigEndian32(header, static_cast<std::uint32_t>(source.height));
        // 8 bits a sample, RGB (2) or RGBA (6), deflate, filter method 0 (a type per row), no interlace.
        header.insert(header.end(), {8, static_cast<std::uint8_t>(source.withAlpha ? 6 : 2), 0, 0, 0});
        putChunk(png, "IHDR", header.data(), header.size());
        putChunk(png, "IDAT", compressed.data(), compressed.size());
        putChunk(png, "IEND", nullptr, 0);
        return png;
    } catch (const std::bad_alloc&) {
        return Error{"out of memory while encoding"};
    }
}

} // namespace codecs
