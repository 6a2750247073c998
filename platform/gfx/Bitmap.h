// A pixel surface: the memory behind every device context, bitmap and window of the layer.
// Rows are stored top-down. A 32-bit surface holds 0x00RRGGBB values; an 8-bit surface holds palette
// indices (what a palette display and its compatible bitmaps store), whose meaning the owner knows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

enum class PixelFormat { Rgb32, Indexed8 };

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    IntRect intersected(const IntRect& o) const {
        IntRect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                  bottom < o.bottom ? bottom : o.bottom};
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
        return r;
    }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

class Bitmap {
public:
    // A zero-sized bitmap is valid and has no pixels; negative sizes are treated as zero.
    Bitmap(int width, int height, PixelFormat format);
    // A 32-bit bitmap that takes over decoded pixels (0x00RRGGBB, top-down rows) without copying them;
    // a vector of another length than width * height is cut or filled with 0.
    Bitmap(int width, int height, std::vector<std::uint32_t>&& pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    int bytesPerPixel() const { return m_format == PixelFormat::Rgb32 ? 4 : 1; }
    int stride() const { return m_width * bytesPerPixel(); }
    IntRect bounds() const { return {0, 0, m_width, m_height}; }

    std::span<std::uint8_t> bytes() { return {data(), byteCount()}; }
    std::span<const std::uint8_t> bytes() const { return {data(), byteCount()}; }
    std::uint8_t* rowBytes(int y) { return data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* rowBytes(int y) const { return data() + static_cast<std::size_t>(y) * stride(); }

    // A whole row as pixel values: row32 for Rgb32 surfaces, row8 for Indexed8 ones (empty for the
    // other format or a row outside the surface).
    // Rows of a 32-bit surface are 4-byte aligned: the storage is whole words and the stride is a
    // multiple of 4.
    std::span<std::uint32_t> row32(int y) {
        if (m_format != PixelFormat::Rgb32 || y < 0 || y >= m_height)
            return {};
        return {reinterpret_cast<std::uint32_t*>(rowBytes(y)), static_cast<std::size_t>(m_width)};
    }
    std::span<const std::uint32_t> row32(int y) const {
        if (m_format != PixelFormat::Rgb32 || y < 0 || y >= m_height)
            return {};
        return {reinterpret_cast<const std::uint32_t*>(rowBytes(y)), static_cast<std::size_t>(m_width)};
    }
    std::span<std::uint8_t> row8(int y) {
        if (m_format != PixelFormat::Indexed8 || y < 0 || y >= m_height)
            return {};
        return {rowBytes(y), static_cast<std::size_t>(m_width)};
    }
    std::span<const std::uint8_t> row8(int y) const {
        if (m_format != PixelFormat::Indexed8 || y < 0 || y >= m_height)
            return {};
        return {rowBytes(y), static_cast<std::size_t>(m_width)};
    }

    // Pixel value (0x00RRGGBB or an index); reads outside the surface give 0, writes there do nothing.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t value);
    void fill(std::uint32_t value);

private:
    std::size_t byteCount() const {
        return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
               static_cast<std::size_t>(bytesPerPixel());
    }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(m_words.data()); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(m_words.data()); }

    int m_width;
    int m_height;
    PixelFormat m_format;
    // Whole 32-bit words, so 32-bit rows are aligned and decoded pixels can be taken over; an 8-bit
    // bitmap uses the first width * height bytes.
    std::vector<std::uint32_t> m_words;
};

// row32 or row8 picked by pixel type, for code written once for both formats.
template <typename T> std::span<T> rowOf(Bitmap& b, int y) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 1);
    if constexpr (sizeof(T) == 4)
        return b.row32(y);
    else
        return b.row8(y);
}

template <typename T> std::span<const T> rowOf(const Bitmap& b, int y) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 1);
    if constexpr (sizeof(T) == 4)
        return b.row32(y);
    else
        return b.row8(y);
}

} // namespace gfx
