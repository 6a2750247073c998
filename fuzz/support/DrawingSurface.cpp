#include "DrawingSurface.h"

#include "Check.h"

namespace fuzz {

DrawingSurface::DrawingSurface() {
    FUZZ_CHECK(m_dc.CreateCompatibleDC(nullptr));
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kWidth;
    bmi.bmiHeader.biHeight = -kHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    FUZZ_CHECK(m_bitmap.Attach(CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0)));
    m_pOld = m_dc.SelectObject(&m_bitmap);
}

DrawingSurface::~DrawingSurface() {
    m_dc.SelectObject(m_pOld);
}

} // namespace fuzz
