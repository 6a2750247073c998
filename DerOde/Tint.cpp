// The selection tint, through one off-screen bitmap and one raster operation.
#include "Tint.h"

#include <platform/DC.h>
#include <platform/GdiObjects.h>

void TintRect(CDC* pDC, const CRect& rc, COLORREF crTint) {
    if (!pDC)
        return;
    // Only the part the context can show: the off-screen bitmap is never larger than that, however
    // large the parameter view (a bitmap of a whole large one was slow to make, or refused).
    CRect rcClip;
    if (pDC->GetClipBox(&rcClip) == ERROR)
        return;
    CRect rcTint;
    if (!rcTint.IntersectRect(&rc, &rcClip))
        return;
    const int nWidth = rcTint.Width();
    const int nHeight = rcTint.Height();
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
    pDC->BitBlt(rcTint.left, rcTint.top, nWidth, nHeight, &dcTint, 0, 0, SRCAND);
    if (pOldBitmap)
        dcTint.SelectObject(pOldBitmap);
}
