#include "gfx/Blit.h"

#include "gfx/Clip.h"
#include "gfx/RasterOp.h"

#include <cstring>
#include <optional>

namespace gfx {

const char* blitStatusText(BlitStatus status) {
    switch (status) {
    case BlitStatus::Done:
        return "done";
    case BlitStatus::FormatMismatch:
        return "source and destination pixel formats differ";
    case BlitStatus::MissingSource:
        return "the raster operation reads a source and none was given";
    case BlitStatus::MissingPattern:
        return "the raster operation reads a brush and none was given";
    case BlitStatus::MissingColorMapping:
        return "drawing colours on an 8-bit surface needs a colour-to-index mapping";
    }
    return "unknown blit status";
}

namespace {

// The pixels of `rect` copied into a surface of their own, for reading while the same surface is written.
Bitmap copyOf(const Bitmap& src, const IntRect& rect) {
    Bitmap copy(rect.width(), rect.height(), src.format());
    const std::size_t rowBytes =
        static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(src.bytesPerPixel());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(copy.rowBytes(y),
                    src.rowBytes(rect.top + y) +
                        static_cast<std::size_t>(rect.left) * static_cast<std::size_t>(src.bytesPerPixel()),
                    rowBytes);
    return copy;
}

template <typename T>
void blitRows(Bitmap& dst, const ClippedTransfer& t, std::uint8_t table, const Bitmap* src,
              const Pattern* pattern, IntPoint patternOrigin) {
    const IntRect& r = t.dst;
    const auto width = static_cast<std::size_t>(r.width());
    const int firstColumn = patternCell(r.left, patternOrigin.x);
    for (int y = r.top; y < r.bottom; ++y) {
        std::span<T> d = rowOf<T>(dst, y).subspan(static_cast<std::size_t>(r.left), width);
        std::span<const T> s;
        if (src != nullptr)
            s = rowOf<T>(*src, y + t.dy).subspan(static_cast<std::size_t>(r.left + t.dx), width);
        std::optional<RopRowPattern> rowPattern;
        if (pattern != nullptr) {
            const int row = patternCell(y, patternOrigin.y);
            rowPattern = RopRowPattern{pattern->row(row), firstColumn, pattern->drawnRow(row)};
        }
        ropRow(table, d, s, rowPattern ? &*rowPattern : nullptr);
    }
}

} // namespace

BlitStatus ropBlit(Bitmap& dst, const IntRect& clip, const RopBlit& op) {
    const std::uint8_t table = ropTable(op.rop);
    const bool usesSource = ropUsesSource(table);
    const bool usesPattern = ropUsesPattern(table);
    if (usesSource && op.src == nullptr)
        return BlitStatus::MissingSource;
    if (usesSource && op.src->format() != dst.format())
        return BlitStatus::FormatMismatch;
    if (usesPattern && op.pattern == nullptr)
        return BlitStatus::MissingPattern;

    std::optional<ClippedTransfer> transfer;
    if (usesSource) {
        transfer = clipTransfer(op.dstRect, clip, dst.bounds(), op.srcPos, op.src->bounds());
    } else if (const auto r = clipToSurface(op.dstRect, clip, dst.bounds())) {
        transfer = ClippedTransfer{*r, 0, 0};
    }
    if (!transfer)
        return BlitStatus::Done;

    const Bitmap* src = usesSource ? op.src : nullptr;
    std::optional<Bitmap> sourceCopy;
    if (src == &dst && (transfer->dx != 0 || transfer->dy != 0)) {
        const IntRect& r = transfer->dst;
        sourceCopy = copyOf(dst, {r.left + transfer->dx, r.top + transfer->dy, r.right + transfer->dx,
                                  r.bottom + transfer->dy});
        src = &*sourceCopy;
        transfer->dx = -r.left;
        transfer->dy = -r.top;
    }
    const Pattern* pattern = usesPattern ? op.pattern : nullptr;
    if (dst.format() == PixelFormat::Rgb32)
        blitRows<std::uint32_t>(dst, *transfer, table, src, pattern, op.patternOrigin);
    else
        blitRows<std::uint8_t>(dst, *transfer, table, src, pattern, op.patternOrigin);
    return BlitStatus::Done;
}

} // namespace gfx
