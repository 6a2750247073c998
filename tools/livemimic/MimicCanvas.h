// The mimic drawn off screen at its own scale (one mimic unit a pixel, origin at the mimic's origin),
// in the display's format. The chain and the host background draw here; the window shows pieces of
// it scrolled and zoomed. Drawing the chain straight into the window could not zoom (the layer maps
// nothing but MM_TEXT) and would put the trackers' frames, which draw in device coordinates, in the
// wrong place once the window is scrolled.
#pragma once

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/GdiObjects.h>
#include <platform/Wnd.h>

#include <functional>

namespace livemimic {

class MimicCanvas {
public:
    using PaintBackground = std::function<void(CDC&, const CRect&)>;

    MimicCanvas() = default;
    ~MimicCanvas();
    MimicCanvas(const MimicCanvas&) = delete;
    MimicCanvas& operator=(const MimicCanvas&) = delete;

    // A canvas of the size in the format of the window's display; its old pixels are lost. False
    // when the layer refuses the bitmap.
    bool create(CWnd& wnd, CSize size);
    CDC& dc() { return m_dc; }
    CSize size() const { return m_size; }
    CRect bounds() const { return CRect(CPoint(0, 0), m_size); }

    // Paints the background and then the chain, both kept inside area, together with everything the
    // chain reports waiting for a repaint: the chain clears its marks while it draws, also of parameter
    // views outside the clip, so those must be drawn where they are seen. The area drawn.
    CRect render(CDerOdeect& head, const PaintBackground& background, const CRect& area);

private:
    void release();

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CSize m_size;
};

} // namespace livemimic
