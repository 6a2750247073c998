#include "gfx/AlphaComposite.h"

#include "gfx/Blend.h"
#include "gfx/Clip.h"

namespace gfx {

BlitStatus alphaComposite(Bitmap& dst, const IntRect& clip, const AlphaBlit& op,
                          const ColorToIndex& toIndex) {
    if (op.image == nullptr)
        return BlitStatus::MissingSource;
    if (op.image->format() != PixelFormat::Rgb32)
        return BlitStatus::FormatMismatch;
    const bool indexed = dst.format() == PixelFormat::Indexed8;
    if (indexed && !toIndex)
        return BlitStatus::MissingColorMapping;
    const auto t = clipTransfer(op.dstRect, clip, dst.bounds(), op.srcPos, op.image->bounds());
    if (!t)
        return BlitStatus::Done;
    const IntRect& r = t->dst;
    for (int y = r.top; y < r.bottom; ++y) {
        const std::span<const std::uint32_t> image = op.image->row32(y + t->dy);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t argb = image[static_cast<std::size_t>(x + t->dx)];
            const std::uint32_t alpha = argb >> 24;
            const std::uint32_t rgb = argb & 0x00FFFFFF;
            const auto dx = static_cast<std::size_t>(x);
            if (indexed) {
                if (alpha >= 128)
                    dst.row8(y)[dx] = toIndex(rgb);
            } else if (alpha == 255) {
                dst.row32(y)[dx] = rgb;
            } else if (alpha != 0) {
                std::uint32_t& d = dst.row32(y)[dx];
                d = blendRgb(rgb, d, alpha);
            }
        }
    }
    return BlitStatus::Done;
}

} // namespace gfx
