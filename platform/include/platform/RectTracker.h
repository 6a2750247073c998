// The framework's rectangle tracker: a rectangle with a frame, hatching and resize handles, hit
// testing, and Track, the modal loop in which the user moves or resizes it with the mouse.
//
// m_rect is in the client coordinates of the window (device pixels). Draw works in device coordinates
// of the context it is given, as the framework's does: the context's window and viewport origins are
// set to (0, 0) while it draws. Frames lie one pixel outside m_rect; a hatched border and outside
// handles lie in the band of the handle size around it; GetTrueRect gives all of that.
#pragma once

#include <platform/DC.h>
#include <platform/Export.h>
#include <platform/Geometry.h>
#include <platform/Wnd.h>

class PLATFORM_API CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };

    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    // Handle size 4 pixels (the platform's default in-place border width), minimum size twice that.
    CRectTracker();
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle);

    UINT m_nStyle;
    CRect m_rect;
    CSize m_sizeMin;
    int m_nHandleSize;

    void Draw(CDC* pDC) const;
    void GetTrueRect(LPRECT lpTrueRect) const;
    // The handle or part of the tracker under a point in client coordinates, as seen on the screen.
    int HitTest(CPoint point) const;
    // The handle of m_rect's own edges for a handle as seen: swapped left and right (top and bottom)
    // while m_rect is inverted in that direction.
    int NormalizeHit(int nHandle) const;

    // Captures the mouse and reads the thread's queue until the left button goes up, moving (a press
    // inside) or resizing (a press on a handle) the rectangle with the mouse and showing it with
    // DrawTrackerRect. Esc, a right button press, a lost capture or a queue on which nothing can arrive
    // (the manual clock) cancel: m_rect is restored and the result is 0. Other messages are
    // dispatched. A press on no part of the tracker returns 0 at once. Otherwise the result is nonzero
    // when m_rect changed (normalised unless bAllowInvert).
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);

    // The virtual operations in the framework's order.
    // Shows the rectangle being tracked: a dotted frame inverted on the context (DrawFocusRect), so that
    // drawing it again removes it. lpRect is in pWnd's client coordinates; pDC draws on pWndClipTo when
    // one is given, else on pWnd.
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    // Called while tracking with the new rectangle for a handle; without inversion allowed it keeps the
    // resized rectangle at least m_sizeMin large and the right way round.
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    virtual void OnChangedRect(const CRect& rectOld);
    // Bits 0 to 7 for the handles hitTopLeft to hitLeft; the side handles only where the side is longer
    // than four handles.
    virtual UINT GetHandleMask() const;
    virtual ~CRectTracker();
    // m_nHandleSize; inside handles shrink to a quarter of the shorter side of a small rectangle.
    virtual int GetHandleSize(LPCRECT lpRect = nullptr) const;

protected:
    BOOL m_bAllowInvert;

    // The handle's square, as seen, for the normalised m_rect.
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;

private:
    CRect MovedRect(const CRect& start, int nEdgeHandle, CSize delta) const;
};

// Inverts every other pixel of a rectangle's one-pixel frame: drawn twice, it is gone.
PLATFORM_API BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
