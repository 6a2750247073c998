#include "Canvas.h"

namespace showcase {

Canvas::Canvas(int nWidth, int nHeight, COLORREF crFill) : m_nWidth(nWidth), m_nHeight(nHeight) {
    if (!m_dc.CreateCompatibleDC(nullptr))
        return;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    if (!m_bitmap.Attach(CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0)))
        return;
    m_pOldBitmap = m_dc.SelectObject(&m_bitmap);
    if (m_pOldBitmap)
        m_dc.FillSolidRect(0, 0, nWidth, nHeight, crFill);
}

Canvas::~Canvas() {
    if (m_pOldBitmap)
        m_dc.SelectObject(m_pOldBitmap);
}

} // namespace showcase
