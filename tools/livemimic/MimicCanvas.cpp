#include "MimicCanvas.h"

namespace livemimic {

MimicCanvas::~MimicCanvas() {
    release();
}

void MimicCanvas::release() {
    if (m_pOldBitmap)
        m_dc.SelectObject(m_pOldBitmap);
    m_pOldBitmap = nullptr;
    m_bitmap.DeleteObject();
    m_dc.DeleteDC();
    m_size = CSize();
}

bool MimicCanvas::create(CWnd& wnd, CSize size) {
    release();
    CClientDC windowDC(&wnd);
    if (!windowDC.GetSafeHdc() || !m_dc.CreateCompatibleDC(&windowDC) ||
        !m_bitmap.CreateCompatibleBitmap(&windowDC, size.cx, size.cy))
        return false;
    m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
    if (!m_pOldBitmap)
        return false;
    m_size = size;
    m_dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
    return true;
}

CRect MimicCanvas::render(CDerOdeect& head, const PaintBackground& background, const CRect& area) {
    CRect drawn = area;
    drawn.NormalizeRect();
    CRect waiting = head.GetInvalidRect();
    waiting.NormalizeRect();
    if (!waiting.IsRectEmpty())
        drawn.UnionRect(drawn.IsRectEmpty() ? &waiting : &drawn, &waiting);
    const CRect all = bounds();
    drawn.IntersectRect(&drawn, &all);
    if (drawn.IsRectEmpty())
        return CRect();
    const int saved = m_dc.SaveDC();
    m_dc.IntersectClipRect(&drawn);
    if (background)
        background(m_dc, drawn);
    head.DrawZiz(&m_dc, drawn);
    m_dc.RestoreDC(saved);
    return drawn;
}

} // namespace livemimic
