// A memory context on a true-colour bitmap, filled with one colour, whose pixels a test reads back.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <gtest/gtest.h>

class Canvas {
public:
    Canvas(int nWidth, int nHeight, COLORREF crFill) {
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = nWidth;
        bmi.bmiHeader.biHeight = -nHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        EXPECT_TRUE(m_bitmap.Attach(CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0)));
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, nWidth, nHeight, crFill);
    }
    ~Canvas() { m_dc.SelectObject(m_pOld); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* dc() { return &m_dc; }
    COLORREF at(int x, int y) const { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
