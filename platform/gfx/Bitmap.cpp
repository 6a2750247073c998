#include "gfx/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace gfx {

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(format),
      m_words((byteCount() + 3) / 4) {}

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t>&& pixels)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_format(PixelFormat::Rgb32),
      m_words(std::move(pixels)) {
    m_words.resize(byteCount() / 4);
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
