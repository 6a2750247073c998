// Rectangle transfers through ternary raster operations: PatBlt, BitBlt, StretchBlt.
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/RasterTransfer.h"
#include "gdi/Resample.h"
#include "gdi/SourceConversion.h"

#include "gfx/Clip.h"
#include "gfx/RasterOp.h"

#include <platform/Gdi.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace gdi;

namespace {

DcObject* dcOf(HDC hdc) {
    return lookup<DcObject>(hdc);
}

// start + extent, computed without overflow and kept within the coordinate range: a rectangle that
// reaches beyond it lies outside every surface there anyway.
int farEdge(int start, int extent) {
    const long long edge = static_cast<long long>(start) + extent;
    return static_cast<int>(
        std::clamp<long long>(edge, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

gfx::IntRect normalisedRect(int x, int y, int w, int h) {
    gfx::IntRect r{x, y, farEdge(x, w), farEdge(y, h)};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

gfx::IntRect sourceBounds(const DcObject& src) {
    return src.area.intersected(src.surface->pixels.bounds());
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DcObject* dc = dcOf(hdc);
    if (!dc || gfx::ropUsesSource(gfx::ropTable(rop)))
        return FALSE;
    const gfx::IntPoint origin = dc->toSurface(x, y);
    return runRasterOp(*dc, normalisedRect(origin.x, origin.y, w, h), rop, nullptr, {});
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    DcObject* dst = dcOf(hdc);
    if (!dst)
        return FALSE;
    if (!gfx::ropUsesSource(gfx::ropTable(rop)))
        return PatBlt(hdc, x, y, cx, cy, rop);
    DcObject* src = dcOf(hdcSrc);
    if (!src || cx < 0 || cy < 0)
        return FALSE;

    const gfx::IntPoint dstOrigin = dst->toSurface(x, y);
    const gfx::IntPoint srcOrigin = src->toSurface(x1, y1);
    const gfx::IntRect dstRect{dstOrigin.x, dstOrigin.y, farEdge(dstOrigin.x, cx), farEdge(dstOrigin.y, cy)};
    if (src->surface->format == dst->surface->format) {
        // Same format: the raster core reads the source surface directly (also when it is the
        // destination itself), clipped to the source context's area.
        const auto clipped = gfx::clipTransfer(dstRect, dst->clipRect(), dst->surface->pixels.bounds(),
                                               srcOrigin, sourceBounds(*src));
        if (!clipped)
            return TRUE;
        return runRasterOp(*dst, clipped->dst, rop, &src->surface->pixels,
                           {clipped->srcLeft(), clipped->srcTop()});
    }
    const auto clipped = gfx::clipTransfer(dstRect, dst->clipRect(), dst->surface->pixels.bounds(), srcOrigin,
                                           sourceBounds(*src));
    if (!clipped)
        return TRUE;
    const gfx::IntRect region{clipped->srcLeft(), clipped->srcTop(),
                              clipped->srcLeft() + clipped->dst.width(),
                              clipped->srcTop() + clipped->dst.height()};
    // A copy needs no raster operation: the converted rows go straight onto the destination.
    if (rop == SRCCOPY && !Display::instance().simplePixelPaths()) {
        convertOntoDestination(*src, region, *dst, {clipped->dst.left, clipped->dst.top});
        return TRUE;
    }
    const gfx::Bitmap converted = convertForTransfer(*src, region, *dst);
    return runRasterOp(*dst, clipped->dst, rop, &converted, {0, 0});
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop) {
    DcObject* dst = dcOf(hdcDest);
    if (!dst)
        return FALSE;
    if (!gfx::ropUsesSource(gfx::ropTable(rop)))
        return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
    DcObject* src = dcOf(hdcSrc);
    if (!src)
        return FALSE;
    if (wDest == wSrc && hDest == hSrc && wDest >= 0 && hDest >= 0)
        return BitBlt(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, rop);
    if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0)
        return TRUE;

    // Normalise both rectangles; opposite signs mirror the picture along that axis.
    const bool mirrorX = (wDest < 0) != (wSrc < 0);
    const bool mirrorY = (hDest < 0) != (hSrc < 0);
    const gfx::IntPoint d0 = dst->toSurface(xDest, yDest);
    const gfx::IntPoint s0 = src->toSurface(xSrc, ySrc);
    const gfx::IntRect dstRect = stretchRect(d0.x, d0.y, wDest, hDest);
    const gfx::IntRect srcRect = stretchRect(s0.x, s0.y, wSrc, hSrc);
    const std::vector<int> xs = stretchAxis(dstRect.width(), srcRect.left, srcRect.width(), mirrorX);
    const std::vector<int> ys = stretchAxis(dstRect.height(), srcRect.top, srcRect.height(), mirrorY);

    // Destination pixels whose source lies outside the source area stay untouched: keep the span of
    // destination columns and rows that read inside it (the maps are monotonic).
    const gfx::IntRect bounds = sourceBounds(*src);
    const auto span = [](const std::vector<int>& map, int lo, int hi, int& first, int& last) {
        first = 0;
        while (first < static_cast<int>(map.size()) &&
               (map[static_cast<std::size_t>(first)] < lo || map[static_cast<std::size_t>(first)] >= hi))
            ++first;
        last = static_cast<int>(map.size());
        while (last > first && (map[static_cast<std::size_t>(last - 1)] < lo ||
                                map[static_cast<std::size_t>(last - 1)] >= hi))
            --last;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span(xs, bounds.left, bounds.right, x0, x1);
    span(ys, bounds.top, bounds.bottom, y0, y1);
    gfx::IntRect target{dstRect.left + x0, dstRect.top + y0, dstRect.left + x1, dstRect.top + y1};
    target = target.intersected(dst->clipRect());
    if (target.empty())
        return TRUE;

    // The source pixels the target reads, in the destination's format.
    const bool sameFormat = src->surface->format == dst->surface->format;
    std::optional<gfx::Bitmap> converted;
    if (!sameFormat)
        converted = convertForTransfer(*src, bounds, *dst);
    const gfx::Bitmap& from = sameFormat ? src->surface->pixels : *converted;
    const int offsetX = sameFormat ? 0 : bounds.left;
    const int offsetY = sameFormat ? 0 : bounds.top;
    gfx::Bitmap stretched(target.width(), target.height(), from.format());
    for (int y = 0; y < target.height(); ++y) {
        const int sy = ys[static_cast<std::size_t>(target.top - dstRect.top + y)] - offsetY;
        for (int x = 0; x < target.width(); ++x) {
            const int sx = xs[static_cast<std::size_t>(target.left - dstRect.left + x)] - offsetX;
            stretched.setPixel(x, y, from.pixel(sx, sy));
        }
    }
    return runRasterOp(*dst, target, rop, &stretched, {0, 0});
}
