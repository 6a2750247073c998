#include "gfx/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace gfx {

IntRect IntRect::intersected(const IntRect& o) const {
    IntRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
              std::min(bottom, o.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(format),
      m_words((byteCount() + 3) / 4) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t>&& pixels)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(PixelFormat::Rgb32),
      m_words(std::move(pixels)) {
    m_words.resize(byteCount() / 4);
}

// Rows of a 32-bit surface are 4-byte aligned: the storage is whole words and the stride is a multiple
// of 4.
std::span<std::uint32_t> Bitmap::row32(int y) {
    if (m_format != PixelFormat::Rgb32 || y < 0 || y >= m_height)
        return {};
    return {reinterpret_cast<std::uint32_t*>(rowBytes(y)), static_cast<std::size_t>(m_width)};
}

std::span<const std::uint32_t> Bitmap::row32(int y) const {
    if (m_format != PixelFormat::Rgb32 || y < 0 || y >= m_height)
        return {};
    return {reinterpret_cast<const std::uint32_t*>(rowBytes(y)), static_cast<std::size_t>(m_width)};
}

std::span<std::uint8_t> Bitmap::row8(int y) {
    if (m_format != PixelFormat::Indexed8 || y < 0 || y >= m_height)
        return {};
    return {rowBytes(y), static_cast<std::size_t>(m_width)};
}

std::span<const std::uint8_t> Bitmap::row8(int y) const {
    if (m_format != PixelFormat::Indexed8 || y < 0 || y >= m_height)
        return {};
    return {rowBytes(y), static_cast<std::size_t>(m_width)};
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    if (!bounds().contains(x, y))
        return 0;
    const std::uint8_t* p = rowBytes(y) + static_cast<std::size_t>(x) * bytesPerPixel();
    if (m_format == PixelFormat::Indexed8)
        return *p;
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void Bitmap::setPixel(int x, int y, std::uint32_t value) {
    if (!bounds().contains(x, y))
        return;
    std::uint8_t* p = rowBytes(y) + static_cast<std::size_t>(x) * bytesPerPixel();
    if (m_format == PixelFormat::Indexed8)
        *p = static_cast<std::uint8_t>(value);
    else
        std::memcpy(p, &value, sizeof value);
}

void Bitmap::fill(std::uint32_t value) {
    if (m_format == PixelFormat::Indexed8) {
        std::fill_n(data(), byteCount(), static_cast<std::uint8_t>(value));
        return;
    }
    std::fill(m_words.begin(), m_words.end(), value);
}

} // namespace gfx
