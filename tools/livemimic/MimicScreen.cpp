#include "MimicScreen.h"

#include "AreaAverage.h"
#include "Trace.h"

#include <platform/Gdi.h>
#include <platform/ToolTip.h>

namespace livemimic {
namespace {

// Where the view shows no mimic (beyond its extent).
constexpr COLORREF kOutsideColour = RGB(160, 160, 160);

HWND toolTipWindow() {
    return CDerOdeect::m_pToolTip ? CDerOdeect::m_pToolTip->GetSafeHwnd() : nullptr;
}

// A 32-bit picture the host can read and write, selected into a memory context.
class PixelBuffer {
public:
    PixelBuffer(CDC& like, CSize size) : m_size(size) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.cx;
        info.bmiHeader.biHeight = -size.cy; // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HBITMAP bitmap = CreateDIBSection(like.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap || !bits || !m_dc.CreateCompatibleDC(&like))
            return;
        m_bitmap.Attach(bitmap);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_pixels = static_cast<std::uint32_t*>(bits);
    }
    ~PixelBuffer() {
        if (m_pOld)
            m_dc.SelectObject(m_pOld);
    }
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    bool valid() const { return m_pixels && m_pOld; }
    CDC& dc() { return m_dc; }
    PixelView view() const { return {m_pixels, m_size.cx, m_size.cy, m_size.cx}; }

private:
    CSize m_size;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    std::uint32_t* m_pixels = nullptr;
};

// The mimic area m of source shown in the smaller window area w: each window pixel the average of the
// mimic pixels it covers, so thin strokes stay. False when the layer refuses the pictures.
bool showAveraged(CDC& dc, const CRect& w, CDC& source, const CRect& m) {
    PixelBuffer from(dc, m.Size());
    PixelBuffer to(dc, w.Size());
    if (!from.valid() || !to.valid())
        return false;
    from.dc().BitBlt(0, 0, m.Width(), m.Height(), &source, m.left, m.top, SRCCOPY);
    averageDown(from.view(), to.view());
    dc.BitBlt(w.left, w.top, w.Width(), w.Height(), &to.dc(), 0, 0, SRCCOPY);
    return true;
}

} // namespace

int MimicScreen::statusHeightFor(CWnd& wnd) {
    CClientDC dc(&wnd);
    CSize text;
    if (dc.GetSafeHdc() && GetTextExtentPoint32(dc.GetSafeHdc(), "Ag", 2, &text))
        return text.cy + 6;
    return 20;
}

MimicScreen::MimicScreen(CWnd& wnd, SurfacePresenter& presenter, const Trace& trace)
    : m_wnd(wnd), m_presenter(presenter), m_trace(trace), m_statusHeight(statusHeightFor(wnd)) {
    CRect client;
    wnd.GetClientRect(&client);
    resize(client.Size());
}

CRect MimicScreen::viewRect() const {
    return CRect(0, 0, m_client.cx, std::max<int>(m_client.cy - m_statusHeight, 0));
}

CRect MimicScreen::statusRect() const {
    return CRect(0, std::max<int>(m_client.cy - m_statusHeight, 0), m_client.cx, m_client.cy);
}

void MimicScreen::resize(CSize clientSize) {
    m_client = clientSize;
    m_geometry.setViewSize(viewRect().Size());
}

long MimicScreen::repaintMimic(CDerOdeect& head, const CRect& mimicArea) {
    const CRect drawn = m_canvas.render(head, m_background, mimicArea);
    if (drawn.IsRectEmpty())
        return 0;
    CRect visible = m_geometry.windowOf(drawn);
    const CRect view = viewRect();
    visible &= view;
    return visible.IsRectEmpty() ? 0 : show(visible);
}

long MimicScreen::redrawAll(CDerOdeect& head) {
    head.RedrawObj(&m_wnd);
    m_canvas.render(head, m_background, m_canvas.bounds());
    return show(viewRect());
}

long MimicScreen::show(const CRect& windowArea) {
    CRect area = windowArea;
    area.NormalizeRect();
    area &= CRect(CPoint(0, 0), m_client);
    if (area.IsRectEmpty())
        return 0;
    CClientDC dc(&m_wnd);
    if (!dc.GetSafeHdc())
        return 0;
    CRect sent = area;

    const CRect view = viewRect();
    CRect inView = area;
    inView &= view;
    if (!inView.IsRectEmpty()) {
        const Piece piece = m_geometry.pieceFor(inView);
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&view);
        CRect covered = piece.window;
        covered &= inView;
        if (covered != inView)
            dc.FillSolidRect(&inView, kOutsideColour);
        if (!piece.window.IsRectEmpty()) {
            const CRect& w = piece.window;
            const CRect& m = piece.mimic;
            const bool smaller = w.Width() < m.Width() || w.Height() < m.Height();
            if (w.Size() == m.Size())
                dc.BitBlt(w.left, w.top, w.Width(), w.Height(), &m_canvas.dc(), m.left, m.top, SRCCOPY);
            else if (!smaller || !showAveraged(dc, w, m_canvas.dc(), m))
                dc.StretchBlt(w.left, w.top, w.Width(), w.Height(), &m_canvas.dc(), m.left, m.top, m.Width(),
                              m.Height(), SRCCOPY);
            CRect shown = w;
            shown &= view;
            sent |= shown;
        }
        dc.RestoreDC(saved);
    }

    CRect inStatus = area;
    inStatus &= statusRect();
    if (!inStatus.IsRectEmpty())
        drawStatus(dc, inStatus);

    if (m_tip.shown) {
        CRect overlap = m_tip.rect;
        overlap &= sent;
        if (!overlap.IsRectEmpty() && PlatformDrawToolTip(toolTipWindow(), dc.GetSafeHdc()))
            sent |= m_tip.rect;
    }
    return m_presenter.push(sent);
}

void MimicScreen::setStatus(const std::string& text) {
    if (text == m_status)
        return;
    m_status = text;
    show(statusRect());
}

void MimicScreen::drawStatus(CDC& dc, const CRect& area) {
    const CRect bar = statusRect();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&area);
    dc.FillSolidRect(&bar, GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(bar.left, bar.top, bar.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.TextOut(bar.left + 4, bar.top + 3, m_status.c_str(), static_cast<int>(m_status.size()));
    dc.RestoreDC(saved);
}

bool MimicScreen::refreshTip() {
    Tip now;
    PLATFORM_TOOLTIP_STATE state{};
    if (PlatformGetToolTipState(toolTipWindow(), &state) && state.bShown &&
        state.hwndTool == m_wnd.GetSafeHwnd())
        now = Tip{true, CRect(state.rcTip), state.szText};
    if (now == m_tip)
        return false;
    const Tip gone = m_tip;
    m_tip = now;
    if (gone.shown)
        show(gone.rect);
    if (now.shown) {
        show(now.rect);
        m_trace.line("tip shown " + rectFields(now.rect) + " " + now.text);
    } else {
        m_trace.line("tip hidden");
    }
    return true;
}

} // namespace livemimic
