// Lines, rectangles, rectangle fills and single pixels.
#include "gdi/ColorMapping.h"
#include "gdi/DeviceContext.h"
#include "gdi/DrawingTools.h"

#include "gfx/Blit.h"
#include "gfx/Fill.h"
#include "gfx/Line.h"
#include "gfx/RasterOp.h"
#include "gfx/Rectangle.h"

#include <platform/Gdi.h>
#include <platform/Window.h>

using namespace gdi;

namespace {

DcObject* dcOf(HDC hdc) {
    return lookup<DcObject>(hdc);
}

// Fills a surface rectangle with a brush through the context's mix (the pen mix applies to brushes of
// shapes too).
void fillWithMix(DcObject& dc, const gfx::IntRect& rect, const gfx::Pattern& pattern) {
    // A pattern that draws no pixel (a null brush) leaves every pixel as it is, whatever the mix.
    if (pattern.drawn == 0)
        return;
    if (dc.state.rop2 == R2_COPYPEN) {
        gfx::fillPattern(dc.surface->pixels, dc.clipRect(), rect, pattern, brushOriginOf(dc));
        return;
    }
    gfx::RopBlit op;
    op.dstRect = rect;
    op.rop = static_cast<std::uint32_t>(gfx::ropTableFromMix(dc.state.rop2)) << 16;
    op.pattern = &pattern;
    op.patternOrigin = brushOriginOf(dc);
    gfx::ropBlit(dc.surface->pixels, dc.clipRect(), op);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.currentPos;
    dc->state.currentPos = POINT{x, y};
    dc->lineStyle = {};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->state.currentPos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    const POINT from = dc->state.currentPos;
    gfx::drawLine(dc->surface->pixels, dc->clipRect(), dc->toSurface(from.x, from.y), dc->toSurface(x, y),
                  penOf(*dc), lineBackgroundOf(*dc), dc->lineStyle);
    dc->state.currentPos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !apt || cpt < 2)
        return FALSE;
    gfx::LineStyleState style;
    const gfx::LinePen pen = penOf(*dc);
    const gfx::LineBackground background = lineBackgroundOf(*dc);
    for (int i = 1; i < cpt; ++i)
        gfx::drawLine(dc->surface->pixels, dc->clipRect(), dc->toSurface(apt[i - 1].x, apt[i - 1].y),
                      dc->toSurface(apt[i].x, apt[i].y), pen, background, style);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    const gfx::IntRect rect = dc->toSurface(RECT{left, top, right, bottom});
    if (rect.empty())
        return TRUE;
    const gfx::LinePen pen = penOf(*dc);
    if (const std::optional<gfx::Pattern> pattern = patternOf(*dc, dc->state.brush))
        fillWithMix(*dc, gfx::rectangleInterior(rect, pen), *pattern);
    gfx::LineStyleState style;
    gfx::drawRectangleOutline(dc->surface->pixels, dc->clipRect(), rect, pen, lineBackgroundOf(*dc), style);
    return TRUE;
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DcObject* dc = dcOf(hDC);
    if (!dc || !lprc)
        return 0;
    // A system colour index + 1 stands for a brush of that colour.
    const auto value = reinterpret_cast<std::uintptr_t>(hbr);
    const std::optional<gfx::Pattern> pattern =
        value >= 1 && value <= 31
            ? gfx::Pattern::solid(deviceColor(*dc, GetSysColor(static_cast<int>(value - 1))))
            : patternOf(*dc, hbr);
    if (!pattern)
        return 0;
    if (lprc->right <= lprc->left || lprc->bottom <= lprc->top)
        return 1; // nothing to fill
    gfx::fillPattern(dc->surface->pixels, dc->clipRect(), dc->toSurface(*lprc), *pattern, brushOriginOf(*dc));
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DcObject* dc = dcOf(hDC);
    if (!dc || !lprc)
        return 0;
    const std::optional<gfx::Pattern> pattern = patternOf(*dc, hbr);
    if (!pattern)
        return 0;
    if (lprc->right < lprc->left || lprc->bottom < lprc->top)
        return 1; // the platform draws nothing for such a rectangle
    gfx::frameRect(dc->surface->pixels, dc->clipRect(), dc->toSurface(*lprc), *pattern, brushOriginOf(*dc));
    return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
    if (!lprc)
        return FALSE;
    return PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, DSTINVERT);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    const gfx::IntPoint p = dc->toSurface(x, y);
    if (!dc->clipRect().contains(p.x, p.y))
        return CLR_INVALID;
    return colorOfPixel(*dc, dc->surface->pixels.pixel(p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    const gfx::IntPoint p = dc->toSurface(x, y);
    if (!dc->clipRect().contains(p.x, p.y))
        return CLR_INVALID; // -1: outside the clip area
    const std::uint32_t value = deviceColor(*dc, color);
    dc->surface->pixels.setPixel(p.x, p.y, value);
    return colorOfPixel(*dc, value); // the colour actually set
}
