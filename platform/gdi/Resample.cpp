#include "gdi/Resample.h"

#include <cstring>

namespace gdi {

gfx::IntRect stretchRect(int x, int y, int w, int h) {
    gfx::IntRect r{x, y, x + w, y + h};
    if (w < 0)
        r = {x + w + 1, r.top, x + 1, r.bottom};
    if (h < 0)
        r = {r.left, y + h + 1, r.right, y + 1};
    return r;
}

std::vector<int> stretchAxis(int dstLength, int srcStart, int srcLength, bool mirrored) {
    std::vector<int> map(static_cast<std::size_t>(dstLength > 0 ? dstLength : 0));
    for (int i = 0; i < dstLength; ++i) {
        const auto offset = static_cast<int>(static_cast<long long>(i) * srcLength / dstLength);
        map[static_cast<std::size_t>(i)] = mirrored ? srcStart + srcLength - 1 - offset : srcStart + offset;
    }
    return map;
}

gfx::Bitmap scaleNearest(const gfx::Bitmap& src, int width, int height) {
    gfx::Bitmap out(width, height, src.format());
    if (src.width() == 0 || src.height() == 0)
        return out;
    const std::vector<int> xs = stretchAxis(width, 0, src.width(), false);
    const std::vector<int> ys = stretchAxis(height, 0, src.height(), false);
    const int bpp = src.bytesPerPixel();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* srcRow = src.rowBytes(ys[static_cast<std::size_t>(y)]);
        std::uint8_t* dstRow = out.rowBytes(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(dstRow + x * bpp, srcRow + xs[static_cast<std::size_t>(x)] * bpp,
                        static_cast<std::size_t>(bpp));
    }
    return out;
}

} // namespace gdi
