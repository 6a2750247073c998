#include "gfx/MaskedDraw.h"

#include "gfx/Clip.h"

namespace gfx {

namespace {

bool maskedAt(const Bitmap& mask, int x, int y) {
    return mask.pixel(x, y) != 0;
}

template <typename T> T maskedValue(const MaskedBlit& op, T destination, T image) {
    switch (op.masked) {
    case MaskedArea::KeepDestination:
        break;
    case MaskedArea::Fill:
        return static_cast<T>(op.fillValue);
    case MaskedArea::XorImage:
        return static_cast<T>(destination ^ image);
    }
    return destination;
}

template <typename T> void drawRowsSimple(Bitmap& dst, const ClippedTransfer& t, const MaskedBlit& op) {
    const IntRect& r = t.dst;
    for (int y = r.top; y < r.bottom; ++y) {
        std::span<T> d = rowOf<T>(dst, y);
        std::span<const T> image = rowOf<T>(*op.image, y + t.dy);
        for (int x = r.left; x < r.right; ++x) {
            const auto sx = static_cast<std::size_t>(x + t.dx);
            const auto dx = static_cast<std::size_t>(x);
            const auto value = static_cast<T>(image[sx] & op.imageBits);
            d[dx] = maskedAt(*op.mask, x + t.dx, y + t.dy) ? maskedValue<T>(op, d[dx], value) : value;
        }
    }
}

// Row by row, with the mask's rows read in its own pixel type M and the rule for masked pixels fixed,
// so that the inner loop is a select the compiler can turn into vector code.
template <typename T, typename M, MaskedArea Area>
void drawRows(Bitmap& dst, const ClippedTransfer& t, const MaskedBlit& op) {
    const IntRect& r = t.dst;
    const auto nWidth = static_cast<std::size_t>(r.width());
    const auto nLeft = static_cast<std::size_t>(t.srcLeft());
    const auto bits = static_cast<T>(op.imageBits);
    const auto fill = static_cast<T>(op.fillValue);
    for (int y = r.top; y < r.bottom; ++y) {
        T* d = rowOf<T>(dst, y).data() + r.left;
        const T* image = rowOf<T>(*op.image, y + t.dy).data() + nLeft;
        const M* mask = rowOf<M>(*op.mask, y + t.dy).data() + nLeft;
        for (std::size_t x = 0; x < nWidth; ++x) {
            const auto value = static_cast<T>(image[x] & bits);
            T masked = d[x];
            if constexpr (Area == MaskedArea::Fill)
                masked = fill;
            else if constexpr (Area == MaskedArea::XorImage)
                masked = static_cast<T>(d[x] ^ value);
            d[x] = mask[x] != 0 ? masked : value;
        }
    }
}

template <typename T, typename M> void drawRows(Bitmap& dst, const ClippedTransfer& t, const MaskedBlit& op) {
    switch (op.masked) {
    case MaskedArea::KeepDestination:
        drawRows<T, M, MaskedArea::KeepDestination>(dst, t, op);
        break;
    case MaskedArea::Fill:
        drawRows<T, M, MaskedArea::Fill>(dst, t, op);
        break;
    case MaskedArea::XorImage:
        drawRows<T, M, MaskedArea::XorImage>(dst, t, op);
        break;
    }
}

template <typename T> void drawRows(Bitmap& dst, const ClippedTransfer& t, const MaskedBlit& op) {
    if (op.mask->format() == PixelFormat::Rgb32)
        drawRows<T, std::uint32_t>(dst, t, op);
    else
        drawRows<T, std::uint8_t>(dst, t, op);
}

template <bool Simple> BlitStatus draw(Bitmap& dst, const IntRect& clip, const MaskedBlit& op) {
    if (op.image == nullptr || op.mask == nullptr)
        return BlitStatus::MissingSource;
    if (op.image->format() != dst.format())
        return BlitStatus::FormatMismatch;
    const IntRect srcBounds = op.image->bounds().intersected(op.mask->bounds());
    const auto t = clipTransfer(op.dstRect, clip, dst.bounds(), op.srcPos, srcBounds);
    if (!t)
        return BlitStatus::Done;
    if (dst.format() == PixelFormat::Rgb32) {
        if constexpr (Simple)
            drawRowsSimple<std::uint32_t>(dst, *t, op);
        else
            drawRows<std::uint32_t>(dst, *t, op);
    } else {
        if constexpr (Simple)
            drawRowsSimple<std::uint8_t>(dst, *t, op);
        else
            drawRows<std::uint8_t>(dst, *t, op);
    }
    return BlitStatus::Done;
}

} // namespace

BlitStatus maskedBlit(Bitmap& dst, const IntRect& clip, const MaskedBlit& op) {
    return draw<false>(dst, clip, op);
}

BlitStatus maskedBlitSimple(Bitmap& dst, const IntRect& clip, const MaskedBlit& op) {
    return draw<true>(dst, clip, op);
}

} // namespace gfx
