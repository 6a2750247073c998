#include "gfx/MaskedDraw.h"

#include "gfx/Clip.h"

namespace gfx {

namespace {

bool maskedAt(const Bitmap& mask, int x, int y) {
    return mask.pixel(x, y) != 0;
}

template <typename T> void drawRows(Bitmap& dst, const ClippedTransfer& t, const MaskedBlit& op) {
    const IntRect& r = t.dst;
    for (int y = r.top; y < r.bottom; ++y) {
        std::span<T> d = rowOf<T>(dst, y);
        std::span<const T> image = rowOf<T>(*op.image, y + t.dy);
        for (int x = r.left; x < r.right; ++x) {
            const auto sx = static_cast<std::size_t>(x + t.dx);
            const auto dx = static_cast<std::size_t>(x);
            if (!maskedAt(*op.mask, x + t.dx, y + t.dy)) {
                d[dx] = image[sx];
                continue;
            }
            switch (op.masked) {
            case MaskedArea::KeepDestination:
                break;
            case MaskedArea::Fill:
                d[dx] = static_cast<T>(op.fillValue);
                break;
            case MaskedArea::XorImage:
                d[dx] = static_cast<T>(d[dx] ^ image[sx]);
                break;
            }
        }
    }
}

} // namespace

BlitStatus maskedBlit(Bitmap& dst, const IntRect& clip, const MaskedBlit& op) {
    if (op.image == nullptr || op.mask == nullptr)
        return BlitStatus::MissingSource;
    if (op.image->format() != dst.format())
        return BlitStatus::FormatMismatch;
    const IntRect srcBounds = op.image->bounds().intersected(op.mask->bounds());
    const auto t = clipTransfer(op.dstRect, clip, dst.bounds(), op.srcPos, srcBounds);
    if (!t)
        return BlitStatus::Done;
    if (dst.format() == PixelFormat::Rgb32)
        drawRows<std::uint32_t>(dst, *t, op);
    else
        drawRows<std::uint8_t>(dst, *t, op);
    return BlitStatus::Done;
}

} // namespace gfx
