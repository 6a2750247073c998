// A true-colour drawing surface: a memory context with a 32-bit DIB section selected. Made from a DIB
// section it keeps its format whatever display the layer is set to afterwards.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <string>

namespace showcase {

class Canvas {
public:
    // Filled with crFill. valid() tells whether the context and bitmap could be made.
    Canvas(int nWidth, int nHeight, COLORREF crFill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool valid() const { return m_pOldBitmap != nullptr; }
    CDC& dc() { return m_dc; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    int m_nWidth;
    int m_nHeight;
};

} // namespace showcase
