// CRectTracker's geometry: true rectangle, handles, hit tests and the default virtual operations.
#include <platform/RectTracker.h>

#include <algorithm>

namespace {

// The platform's default in-place border width.
constexpr int kDefaultHandleSize = 4;

} // namespace

CRectTracker::CRectTracker() : CRectTracker(nullptr, 0) {}

CRectTracker::CRectTracker(LPCRECT lpSrcRect, UINT nStyle)
    : m_nStyle(nStyle), m_rect(lpSrcRect ? CRect(*lpSrcRect) : CRect()),
      m_sizeMin(2 * kDefaultHandleSize, 2 * kDefaultHandleSize), m_nHandleSize(kDefaultHandleSize),
      m_bAllowInvert(FALSE) {}

CRectTracker::~CRectTracker() = default;

int CRectTracker::GetHandleSize(LPCRECT lpRect) const {
    CRect rect(lpRect ? *lpRect : m_rect);
    rect.NormalizeRect();
    int size = m_nHandleSize;
    if (!(m_nStyle & resizeOutside))
        size = std::min(size, std::max(1, static_cast<int>(std::min(rect.Width(), rect.Height())) / 4));
    return std::max(size, 1);
}

UINT CRectTracker::GetHandleMask() const {
    CRect rect(m_rect);
    rect.NormalizeRect();
    const int size = GetHandleSize();
    UINT mask = 0x0F; // the corners
    if (rect.Width() > 4 * size)
        mask |= (1u << hitTop) | (1u << hitBottom);
    if (rect.Height() > 4 * size)
        mask |= (1u << hitLeft) | (1u << hitRight);
    return mask;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const {
    CRect r(m_rect);
    r.NormalizeRect();
    const int s = GetHandleSize();
    const bool outside = (m_nStyle & resizeOutside) != 0;
    // Left edges of the squares in the three columns, top edges in the three rows.
    const int xs[3] = {outside ? r.left - s : r.left, r.left + (r.Width() - s) / 2,
                       outside ? r.right : r.right - s};
    const int ys[3] = {outside ? r.top - s : r.top, r.top + (r.Height() - s) / 2,
                       outside ? r.bottom : r.bottom - s};
    static constexpr int kColumn[8] = {0, 2, 2, 0, 1, 2, 1, 0};
    static constexpr int kRow[8] = {0, 0, 2, 2, 0, 1, 2, 1};
    const int column = kColumn[nHandle], row = kRow[nHandle];
    *pHandleRect = CRect(xs[column], ys[row], xs[column] + s, ys[row] + s);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const {
    CRect rect(m_rect);
    rect.NormalizeRect();
    int grow = 0;
    if (m_nStyle & (resizeOutside | hatchedBorder))
        grow = GetHandleSize();
    else if (m_nStyle & (solidLine | dottedLine))
        grow = 1;
    rect.InflateRect(grow, grow);
    *lpTrueRect = rect;
}

int CRectTracker::HitTest(CPoint point) const {
    CRect trueRect;
    GetTrueRect(&trueRect);
    if (!trueRect.PtInRect(point))
        return hitNothing;
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            CRect handle;
            GetHandleRect(h, &handle);
            if ((mask & (1u << h)) && handle.PtInRect(point))
                return h;
        }
    }
    return hitMiddle;
}

int CRectTracker::NormalizeHit(int nHandle) const {
    if (nHandle < hitTopLeft || nHandle > hitLeft)
        return nHandle;
    static constexpr int kMirrorX[8] = {hitTopRight, hitTopLeft, hitBottomLeft, hitBottomRight,
                                        hitTop,      hitLeft,    hitBottom,     hitRight};
    static constexpr int kMirrorY[8] = {hitBottomLeft, hitBottomRight, hitTopRight, hitTopLeft,
                                        hitBottom,     hitRight,       hitTop,      hitLeft};
    if (m_rect.Width() < 0)
        nHandle = kMirrorX[nHandle];
    if (m_rect.Height() < 0)
        nHandle = kMirrorY[nHandle];
    return nHandle;
}

void CRectTracker::AdjustRect(int nHandle, LPRECT lpRect) {
    if (m_bAllowInvert || nHandle == hitMiddle || nHandle < 0)
        return;
    const bool movesLeft = nHandle == hitTopLeft || nHandle == hitBottomLeft || nHandle == hitLeft;
    const bool movesRight = nHandle == hitTopRight || nHandle == hitBottomRight || nHandle == hitRight;
    const bool movesTop = nHandle == hitTopLeft || nHandle == hitTopRight || nHandle == hitTop;
    const bool movesBottom = nHandle == hitBottomLeft || nHandle == hitBottomRight || nHandle == hitBottom;
    if (movesLeft)
        lpRect->left = std::min<LONG>(lpRect->left, lpRect->right - m_sizeMin.cx);
    if (movesRight)
        lpRect->right = std::max<LONG>(lpRect->right, lpRect->left + m_sizeMin.cx);
    if (movesTop)
        lpRect->top = std::min<LONG>(lpRect->top, lpRect->bottom - m_sizeMin.cy);
    if (movesBottom)
        lpRect->bottom = std::max<LONG>(lpRect->bottom, lpRect->top + m_sizeMin.cy);
}

void CRectTracker::OnChangedRect(const CRect&) {}

// The rectangle `start` with the edges that the handle (of m_rect's own edges) drags moved by `delta`.
CRect CRectTracker::MovedRect(const CRect& start, int nEdgeHandle, CSize delta) const {
    CRect r(start);
    if (nEdgeHandle == hitMiddle) {
        r.OffsetRect(delta);
        return r;
    }
    switch (nEdgeHandle) {
    case hitTopLeft:
        r.left += delta.cx;
        r.top += delta.cy;
        break;
    case hitTopRight:
        r.right += delta.cx;
        r.top += delta.cy;
        break;
    case hitBottomRight:
        r.right += delta.cx;
        r.bottom += delta.cy;
        break;
    case hitBottomLeft:
        r.left += delta.cx;
        r.bottom += delta.cy;
        break;
    case hitTop:
        r.top += delta.cy;
        break;
    case hitRight:
        r.right += delta.cx;
        break;
    case hitBottom:
        r.bottom += delta.cy;
        break;
    case hitLeft:
        r.left += delta.cx;
        break;
    default:
        break;
    }
    return r;
}
