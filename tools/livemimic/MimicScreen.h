// What the host window shows: the view (pieces of the mimic canvas, scrolled and zoomed), the status
// line under it, and the tooltip on top of both. Every change goes to the X window as the rectangle
// that changed, nothing more.
#pragma once

#include "MimicCanvas.h"
#include "SurfacePresenter.h"
#include "ViewGeometry.h"

#include <platform/Wnd.h>

#include <string>

namespace livemimic {

class Trace;

class MimicScreen {
public:
    MimicScreen(CWnd& wnd, SurfacePresenter& presenter, const Trace& trace);
    // The height of the status line in the window's font.
    static int statusHeightFor(CWnd& wnd);

    ViewGeometry& geometry() { return m_geometry; }
    MimicCanvas& canvas() { return m_canvas; }
    void setBackground(MimicCanvas::PaintBackground background) { m_background = std::move(background); }
    int statusHeight() const { return m_statusHeight; }
    // The window areas of the view and of the status line, for the window's client size.
    CRect viewRect() const;
    CRect statusRect() const;
    // A new client size: the view takes all but the status line.
    void resize(CSize clientSize);

    // Draws the mimic area (and what the chain reports waiting) into the canvas and shows what of it
    // is in view; the pixels sent to the X window.
    long repaintMimic(CDerOdeect& head, const CRect& mimicArea);
    // The whole canvas drawn afresh and the whole view shown.
    long redrawAll(CDerOdeect& head);
    // Shows a window area as it stands: canvas, status line and tooltip. The pixels sent.
    long show(const CRect& windowArea);
    // A new status text, shown when it differs.
    void setStatus(const std::string& text);

    // Follows the layer's tooltip: a tip that went is painted over, a new one drawn on top. True when
    // something changed.
    bool refreshTip();

private:
    void drawStatus(CDC& dc, const CRect& area);

    CWnd& m_wnd;
    SurfacePresenter& m_presenter;
    const Trace& m_trace;
    MimicCanvas m_canvas;
    MimicCanvas::PaintBackground m_background;
    ViewGeometry m_geometry{CSize(), CSize()};
    CSize m_client;
    int m_statusHeight = 20;
    std::string m_status;

    struct Tip {
        bool shown = false;
        CRect rect;
        std::string text;
        bool operator==(const Tip&) const = default;
    } m_tip;
};

} // namespace livemimic
