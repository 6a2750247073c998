// The cross, drawn with one pen.
#include "Cross.h"

#include <platform/DC.h>
#include <platform/GdiObjects.h>

namespace {

constexpr int nCrossPenWidth = 2;
constexpr COLORREF crCross = RGB(0x7F, 0x00, 0x7F);

} // namespace

void DrawCross(CDC* pDC, const CRect& rc) {
    CPen penCross(PS_SOLID, nCrossPenWidth, crCross);
    CPen* pOldPen = pDC->SelectObject(&penCross);
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->MoveTo(rc.left, rc.bottom);
    pDC->LineTo(rc.right, rc.top);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

CRect CrossArea(const CRect& rc) {
    CRect rcArea(rc);
    rcArea.NormalizeRect();
    const int nBefore = nCrossPenWidth / 2;
    const int nAfter = nCrossPenWidth - nBefore;
    rcArea.InflateRect(nBefore, nBefore, nAfter, nAfter);
    return rcArea;
}
