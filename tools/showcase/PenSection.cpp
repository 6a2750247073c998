// Pens and brushes: the 2-pixel cross the library draws over a crossed-out view, dotted frames, the
// pen styles and the hatch brushes.
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

namespace showcase {

namespace {

constexpr COLORREF kCrossColour = 0x7F007F;

void drawCross(CDC& dc, Lettering& lettering, const CRect& rcBox) {
    dc.FillSolidRect(&rcBox, RGB(255, 255, 255));
    CBrush frame(RGB(120, 120, 120));
    dc.FrameRect(&rcBox, &frame);
    CPen cross(PS_SOLID, 2, kCrossColour);
    SavedDcState saved(dc);
    dc.SelectObject(&cross);
    dc.MoveTo(rcBox.left, rcBox.top);
    dc.LineTo(rcBox.right, rcBox.bottom);
    dc.MoveTo(rcBox.right, rcBox.top);
    dc.LineTo(rcBox.left, rcBox.bottom);
    lettering.caption(dc, CPoint(rcBox.left, rcBox.bottom + 4), "cross: 2 px, 0x7F007F");
}

void drawDottedFrames(CDC& dc, Lettering& lettering, const CRect& rcOuter) {
    dc.FillSolidRect(&rcOuter, RGB(255, 255, 255));
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    SavedDcState saved(dc);
    dc.SelectObject(&dotted);
    dc.SelectStockObject(NULL_BRUSH);
    for (int i = 0; i < 3; ++i) {
        CRect rc = rcOuter;
        rc.DeflateRect(6 + 10 * i, 6 + 8 * i);
        dc.Rectangle(&rc);
    }
    lettering.caption(dc, CPoint(rcOuter.left, rcOuter.bottom + 4), "PS_DOT frames");
}

void drawPenStyles(CDC& dc, Lettering& lettering, CPoint ptOrigin) {
    struct Style {
        int nStyle;
        int nWidth;
        const char* pszName;
    };
    static constexpr Style kStyles[] = {
        {PS_SOLID, 1, "PS_SOLID"},
        {PS_DASH, 1, "PS_DASH"},
        {PS_DOT, 1, "PS_DOT"},
        {PS_DASHDOT, 1, "PS_DASHDOT"},
        {PS_DASHDOTDOT, 1, "PS_DASHDOTDOT"},
        {PS_SOLID, 3, "PS_SOLID, 3 px"},
    };
    int y = ptOrigin.y;
    for (const Style& style : kStyles) {
        CPen pen(style.nStyle, style.nWidth, RGB(0, 0, 128));
        {
            SavedDcState saved(dc);
            dc.SelectObject(&pen);
            dc.MoveTo(ptOrigin.x, y + 6);
            dc.LineTo(ptOrigin.x + 96, y + 6);
        }
        lettering.caption(dc, CPoint(ptOrigin.x + 106, y), style.pszName);
        y += 16;
    }
}

void drawHatches(CDC& dc, Lettering& lettering, CPoint ptOrigin) {
    struct Hatch {
        int nIndex;
        const char* pszName;
    };
    static constexpr Hatch kHatches[] = {
        {HS_HORIZONTAL, "horizontal"}, {HS_VERTICAL, "vertical"}, {HS_FDIAGONAL, "fdiagonal"},
        {HS_BDIAGONAL, "bdiagonal"},   {HS_CROSS, "cross"},       {HS_DIAGCROSS, "diagcross"},
    };
    SavedDcState saved(dc);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    for (int i = 0; i < 6; ++i) {
        const CPoint pt(ptOrigin.x + (i % 3) * 84, ptOrigin.y + (i / 3) * 46);
        const CRect rc(pt.x + 28, pt.y, pt.x + 56, pt.y + 28);
        CBrush hatch(kHatches[i].nIndex, RGB(160, 0, 0));
        dc.FillRect(&rc, &hatch);
        lettering.centredCaption(dc, rc.CenterPoint().x, rc.bottom + 4, kHatches[i].pszName);
    }
}

} // namespace

void drawPens(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kPenPanel, "Pens and brushes");
    drawCross(dc, lettering,
              CRect(kPenPanel.left + 14, kPenPanel.top + 14, kPenPanel.left + 124, kPenPanel.top + 78));
    drawDottedFrames(
        dc, lettering,
        CRect(kPenPanel.left + 14, kPenPanel.top + 110, kPenPanel.left + 124, kPenPanel.top + 174));
    drawPenStyles(dc, lettering, CPoint(kPenPanel.left + 146, kPenPanel.top + 12));
    drawHatches(dc, lettering, CPoint(kPenPanel.left + 132, kPenPanel.top + 112));
}

} // namespace showcase
