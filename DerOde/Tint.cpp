// The selection tint, through one off-screen bitmap and one raster operation.
#include "Tint.h"

#include <platform/DC.h>
#include <platform/GdiObjects.h>

void TintRect(CDC* pDC, const CRect& rc, COLORREF crTint) {
    if (!pDC || rc.IsRectEmpty())
        return;
    const int nWidth = rc.Width();
    const int nHeight = rc.Height();
    CDC dcTint;
    if (!dcTint.CreateCompatibleDC(pDC))
        return;
    CBitmap bmTint;
    if (!bmTint.CreateCompatibleBitmap(pDC, nWidth, nHeight))
        return;
    CBitmap* pOldBitmap = dcTint.SelectObject(&bmTint);
    CBrush brTint(crTint);
    const CRect rcFill(0, 0, nWidth, nHeight);
    dcTint.FillRect(&rcFill, &brTint);
    pDC->BitBlt(rc.left, rc.top, nWidth, nHeight, &dcTint, 0, 0, SRCAND);
    if (pOldBitmap)
        dcTint.SelectObject(pOldBitmap);
}
