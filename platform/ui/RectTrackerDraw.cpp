// Drawing of the tracker: frames, hatching, handles, and the inverted frame of a drag.
#include <platform/RectTracker.h>

namespace {

// Diagonal lines from bottom-left to top-right, one pixel in four; clear bits are the lines.
constexpr WORD kHatchRows[8] = {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77};
// Every other pixel, shifted by one on each row.
constexpr WORD kCheckerRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// A monochrome 8 x 8 pattern brush; its set bits take the context's background colour, clear bits
// its text colour.
HBRUSH monoPatternBrush(const WORD (&rows)[8]) {
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bits);
    DeleteObject(bits);
    return brush;
}

// The dest AND pattern raster operation: black lines land, white gaps keep what is there.
constexpr DWORD kPatternAnd = 0x00A000C9;

void patBlt(HDC hdc, const CRect& r, DWORD rop) {
    if (!r.IsRectEmpty())
        PatBlt(hdc, r.left, r.top, r.Width(), r.Height(), rop);
}

} // namespace

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
    if (!hDC || !lprc)
        return FALSE;
    CRect r(*lprc);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return TRUE;
    HBRUSH checker = monoPatternBrush(kCheckerRows);
    HGDIOBJ oldBrush = SelectObject(hDC, checker);
    const COLORREF oldText = SetTextColor(hDC, RGB(0, 0, 0));
    const COLORREF oldBk = SetBkColor(hDC, RGB(255, 255, 255));
    // Each pixel of the frame once: the side strips leave out the corners the rows took.
    patBlt(hDC, CRect(r.left, r.top, r.right, r.top + 1), PATINVERT);
    if (r.Height() > 1)
        patBlt(hDC, CRect(r.left, r.bottom - 1, r.right, r.bottom), PATINVERT);
    patBlt(hDC, CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), PATINVERT);
    if (r.Width() > 1)
        patBlt(hDC, CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), PATINVERT);
    SetBkColor(hDC, oldBk);
    SetTextColor(hDC, oldText);
    SelectObject(hDC, oldBrush);
    DeleteObject(checker);
    return TRUE;
}

void CRectTracker::Draw(CDC* pDC) const {
    if (!pDC || !pDC->m_hDC)
        return;
    const HDC hdc = pDC->m_hDC;
    const int saved = SaveDC(hdc);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    CRect rect(m_rect);
    rect.NormalizeRect();

    if (m_nStyle & (solidLine | dottedLine)) {
        HPEN pen = CreatePen((m_nStyle & solidLine) ? PS_SOLID : PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        SetROP2(hdc, R2_COPYPEN);
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, RGB(255, 255, 255));
        Rectangle(hdc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
    if (m_nStyle & (hatchInside | hatchedBorder)) {
        HBRUSH hatch = monoPatternBrush(kHatchRows);
        HGDIOBJ oldBrush = SelectObject(hdc, hatch);
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        if (m_nStyle & hatchInside)
            patBlt(hdc, rect, kPatternAnd);
        if (m_nStyle & hatchedBorder) {
            const int s = GetHandleSize();
            CRect outer(rect);
            outer.InflateRect(s, s);
            patBlt(hdc, CRect(outer.left, outer.top, outer.right, rect.top), kPatternAnd);
            patBlt(hdc, CRect(outer.left, rect.bottom, outer.right, outer.bottom), kPatternAnd);
            patBlt(hdc, CRect(outer.left, rect.top, rect.left, rect.bottom), kPatternAnd);
            patBlt(hdc, CRect(rect.right, rect.top, outer.right, rect.bottom), kPatternAnd);
        }
        SelectObject(hdc, oldBrush);
        DeleteObject(hatch);
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            if (!(mask & (1u << h)))
                continue;
            CRect handle;
            GetHandleRect(h, &handle);
            patBlt(hdc, handle, BLACKNESS);
        }
    }
    RestoreDC(hdc, saved);
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) {
    if (!lpRect || !pDC)
        return;
    CRect rect(*lpRect);
    rect.NormalizeRect();
    if (pWndClipTo && pWnd && pWndClipTo != pWnd) {
        pWnd->ClientToScreen(&rect);
        pWndClipTo->ScreenToClient(&rect);
    }
    DrawFocusRect(pDC->m_hDC, &rect);
}
