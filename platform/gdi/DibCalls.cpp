// DIB sections and drawing device-independent bitmaps onto contexts.
#include "gdi/BitmapFactory.h"
#include "gdi/DeviceContext.h"
#include "gdi/DibSource.h"
#include "gdi/RasterTransfer.h"
#include "gdi/Resample.h"

#include <platform/Gdi.h>

#include <algorithm>
#include <span>

using namespace gdi;

namespace {

struct DibDraw {
    gfx::IntRect dst; // surface coordinates, normalised
    gfx::IntRect src; // source pixels, rows counted from the top, normalised
    bool mirrorX = false;
    bool mirrorY = false;
    DWORD rop = SRCCOPY;
};

// First and one-past-last destination index whose source coordinate lies in [lo, hi).
std::pair<int, int> readableSpan(const std::vector<int>& map, int lo, int hi) {
    int first = 0;
    int last = static_cast<int>(map.size());
    while (first < last &&
           (map[static_cast<std::size_t>(first)] < lo || map[static_cast<std::size_t>(first)] >= hi))
        ++first;
    while (last > first &&
           (map[static_cast<std::size_t>(last - 1)] < lo || map[static_cast<std::size_t>(last - 1)] >= hi))
        --last;
    return {first, last};
}

// Draws; destination pixels whose source is outside the readable rows and columns stay as they are.
void drawDib(DcObject& dc, const DibSource& source, int width, const DibDraw& d) {
    const std::vector<int> xs = stretchAxis(d.dst.width(), d.src.left, d.src.width(), d.mirrorX);
    const std::vector<int> ys = stretchAxis(d.dst.height(), d.src.top, d.src.height(), d.mirrorY);
    const auto [x0, x1] = readableSpan(xs, 0, width);
    const auto [y0, y1] = readableSpan(ys, source.availableTop(), source.availableBottom());
    gfx::IntRect target{d.dst.left + x0, d.dst.top + y0, d.dst.left + x1, d.dst.top + y1};
    target = target.intersected(dc.clipRect());
    if (target.empty())
        return;
    gfx::Bitmap pixels(target.width(), target.height(),
                       dc.surface->format == SurfaceFormat::Rgb32 ? gfx::PixelFormat::Rgb32
                                                                  : gfx::PixelFormat::Indexed8);
    const std::span<const int> columns(xs.data() + (target.left - d.dst.left),
                                       static_cast<std::size_t>(target.width()));
    for (int y = 0; y < target.height(); ++y) {
        const int sy = ys[static_cast<std::size_t>(target.top - d.dst.top + y)];
        if (pixels.format() == gfx::PixelFormat::Rgb32)
            source.readRow(sy, columns, reinterpret_cast<std::uint32_t*>(pixels.rowBytes(y)));
        else
            source.readRow(sy, columns, pixels.rowBytes(y));
    }
    runRasterOp(dc, target, d.rop, &pixels, {0, 0});
}

// Rows of the source rectangle that lie inside the bitmap.
int rowsInside(int top, int height, int bitmapHeight) {
    return std::max(0, std::min(top + height, bitmapHeight) - std::max(top, 0));
}

} // namespace

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD) {
    if (ppvBits)
        *ppvBits = nullptr;
    if (hdc && !lookup<DcObject>(hdc))
        return nullptr;
    if (!pbmi || hSection || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return nullptr;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    // The layer keeps DIB sections in its own 32-bit top-down layout, so only that layout is offered.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biCompression != BI_RGB ||
        h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight >= 0 || h.biHeight == INT32_MIN)
        return nullptr;
    SurfacePtr surface = makeSurface(h.biWidth, -h.biHeight, SurfaceFormat::Rgb32);
    if (!surface)
        return nullptr;
    void* bits = surface->pixels.bytes().data();
    HBITMAP bitmap = addBitmap(std::move(surface), true);
    if (bitmap && ppvBits)
        *ppvBits = bits;
    return bitmap;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
    DcObject* dc = lookup<DcObject>(hdc);
    const std::optional<DibLayout> layout = readDibLayout(lpbmi, ColorUse);
    if (!dc || !layout || !lpvBits || w > INT32_MAX || h > INT32_MAX || StartScan > INT32_MAX ||
        cLines > INT32_MAX)
        return 0;
    const DibSource source(*layout, lpbmi, lpvBits, static_cast<int>(StartScan), static_cast<int>(cLines),
                           ColorUse, *dc);
    if (!source.ok())
        return 0;
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    DibDraw d;
    const gfx::IntPoint at = dc->toSurface(xDest, yDest);
    d.dst = {at.x, at.y, at.x + width, at.y + height};
    // (xSrc, ySrc) is the rectangle's lower-left corner in a bottom-up bitmap, its top-left in a top-down
    // one.
    const int top = layout->topDown ? ySrc : layout->height - ySrc - height;
    d.src = {xSrc, top, xSrc + width, top + height};
    drawDib(*dc, source, layout->width, d);
    return std::min<int>(static_cast<int>(cLines), layout->height - static_cast<int>(StartScan));
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                  DWORD rop) {
    DcObject* dc = lookup<DcObject>(hdc);
    const std::optional<DibLayout> layout = readDibLayout(lpbmi, iUsage);
    if (!dc || !layout || !lpBits || DestWidth == 0 || DestHeight == 0 || SrcWidth == 0 || SrcHeight == 0)
        return 0;
    const DibSource source(*layout, lpbmi, lpBits, 0, layout->height, iUsage, *dc);
    if (!source.ok())
        return 0;
    DibDraw d;
    d.rop = rop;
    d.mirrorX = (DestWidth < 0) != (SrcWidth < 0);
    d.mirrorY = (DestHeight < 0) != (SrcHeight < 0);
    const gfx::IntPoint at = dc->toSurface(xDest, yDest);
    d.dst = stretchRect(at.x, at.y, DestWidth, DestHeight);
    const gfx::IntRect src = stretchRect(xSrc, ySrc, SrcWidth, SrcHeight);
    const int sx = src.left;
    const int sw = src.width();
    const int sh = src.height();
    // A bottom-up bitmap counts ySrc from its bottom row.
    const int top = layout->topDown ? src.top : layout->height - src.top - sh;
    d.src = {sx, top, sx + sw, top + sh};
    drawDib(*dc, source, layout->width, d);
    return rowsInside(top, sh, layout->height);
}
