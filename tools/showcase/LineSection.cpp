// Lines in every direction, and a zoomed view of two short lines showing that the end point given to
// LineTo is not drawn.
#include "Canvas.h"
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

#include <cmath>
#include <numbers>

namespace showcase {

namespace {

constexpr int kZoom = 10;

void drawFan(CDC& dc, CPoint ptCentre, int nRadius) {
    static constexpr COLORREF kColours[] = {RGB(0, 0, 0), RGB(192, 0, 0), RGB(0, 128, 0), RGB(0, 0, 192)};
    constexpr int kDirections = 24;
    for (int i = 0; i < kDirections; ++i) {
        const double dAngle = 2 * std::numbers::pi * i / kDirections;
        CPen pen(PS_SOLID, 1, kColours[i % 4]);
        CPen* pOld = dc.SelectObject(&pen);
        dc.MoveTo(ptCentre);
        dc.LineTo(ptCentre.x + static_cast<int>(std::lround(nRadius * std::cos(dAngle))),
                  ptCentre.y - static_cast<int>(std::lround(nRadius * std::sin(dAngle))));
        dc.SelectObject(pOld);
    }
}

// Two lines on a tiny canvas, enlarged with a pixel grid; the cells of their end points are framed.
void drawZoomedEndPoints(CDC& dc, Lettering& lettering, CPoint ptInset) {
    constexpr int kWidth = 12, kHeight = 9;
    Canvas tiny(kWidth, kHeight, RGB(255, 255, 255));
    if (!tiny.valid())
        return;
    const CPoint aEnds[] = {{10, 1}, {10, 7}};
    {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CPen blue(PS_SOLID, 1, RGB(0, 64, 255));
        SavedDcState saved(tiny.dc());
        tiny.dc().SelectObject(&black);
        tiny.dc().MoveTo(1, 1);
        tiny.dc().LineTo(aEnds[0]);
        tiny.dc().SelectObject(&blue);
        tiny.dc().MoveTo(1, 3);
        tiny.dc().LineTo(aEnds[1]);
    }
    dc.StretchBlt(ptInset.x, ptInset.y, kWidth * kZoom, kHeight * kZoom, &tiny.dc(), 0, 0, kWidth, kHeight,
                  SRCCOPY);

    CPen grid(PS_SOLID, 1, RGB(200, 200, 200));
    CPen red(PS_SOLID, 2, RGB(230, 0, 0));
    SavedDcState saved(dc);
    dc.SelectObject(&grid);
    for (int x = 0; x <= kWidth; ++x) {
        dc.MoveTo(ptInset.x + x * kZoom, ptInset.y);
        dc.LineTo(ptInset.x + x * kZoom, ptInset.y + kHeight * kZoom + 1);
    }
    for (int y = 0; y <= kHeight; ++y) {
        dc.MoveTo(ptInset.x, ptInset.y + y * kZoom);
        dc.LineTo(ptInset.x + kWidth * kZoom + 1, ptInset.y + y * kZoom);
    }
    dc.SelectObject(&red);
    dc.SelectStockObject(NULL_BRUSH);
    for (const CPoint& pt : aEnds)
        dc.Rectangle(ptInset.x + pt.x * kZoom + 1, ptInset.y + pt.y * kZoom + 1,
                     ptInset.x + (pt.x + 1) * kZoom + 1, ptInset.y + (pt.y + 1) * kZoom + 1);
    lettering.caption(dc, CPoint(ptInset.x, ptInset.y + kHeight * kZoom + 6), "10 x: LineTo leaves out");
    lettering.caption(dc, CPoint(ptInset.x, ptInset.y + kHeight * kZoom + 19), "the end point (framed)");
}

} // namespace

void drawLines(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kLinePanel, "Lines: MoveTo and LineTo");
    const CPoint ptCentre(kLinePanel.left + 78, kLinePanel.top + 86);
    drawFan(dc, ptCentre, 62);
    lettering.centredCaption(dc, ptCentre.x, kLinePanel.top + 166, "24 directions, 1 pixel");
    drawZoomedEndPoints(dc, lettering, CPoint(kLinePanel.left + 162, kLinePanel.top + 30));
}

} // namespace showcase
