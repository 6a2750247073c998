// CRectTracker::Track: the modal mouse loop of a move or resize.
#include <platform/RectTracker.h>

namespace {

// The mouse position of a message in the client coordinates of `hwnd`.
CPoint pointIn(HWND hwnd, const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.hwnd && msg.hwnd != hwnd) {
        ClientToScreen(msg.hwnd, &pt);
        ScreenToClient(hwnd, &pt);
    }
    return pt;
}

enum class Outcome { Running, Committed, Cancelled };

} // namespace

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo) {
    if (!pWnd || !IsWindow(pWnd->m_hWnd))
        return FALSE;
    const int seen = HitTest(point);
    if (seen == hitNothing)
        return FALSE;
    const int handle = NormalizeHit(seen);
    const HWND hwnd = pWnd->m_hWnd;
    m_bAllowInvert = bAllowInvert;
    const CRect saved = m_rect;

    // Pending paint first: the inverted frame must not be painted over while it is shown.
    pWnd->UpdateWindow();
    pWnd->SetCapture();
    CWnd* pDrawWnd = pWndClipTo ? pWndClipTo : pWnd;
    CDC* pDC = pDrawWnd->GetDC();
    bool shown = false;
    CRect frame;
    const auto show = [&](const CRect& r) {
        if (pDC)
            DrawTrackerRect(&r, pWndClipTo, pDC, pWnd);
    };

    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        if (GetCapture() != hwnd) {
            outcome = Outcome::Cancelled;
            break;
        }
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) // the quit request belongs to the outer loop
                PostQuitMessage(static_cast<int>(msg.wParam));
            outcome = Outcome::Cancelled;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            CRect moved = MovedRect(saved, handle, pointIn(hwnd, msg) - point);
            AdjustRect(handle, &moved);
            if (moved != m_rect || !shown) {
                const CRect old = m_rect;
                if (shown)
                    show(frame);
                m_rect = moved;
                frame = moved;
                show(frame);
                shown = true;
                if (old != m_rect)
                    OnChangedRect(old);
            }
            if (msg.message == WM_LBUTTONUP)
                outcome = Outcome::Committed;
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                outcome = Outcome::Cancelled;
            break;
        case WM_RBUTTONDOWN:
            outcome = Outcome::Cancelled;
            break;
        case WM_CAPTURECHANGED:
            if (msg.hwnd == hwnd)
                outcome = Outcome::Cancelled;
            break;
        default:
            DispatchMessage(&msg);
            break;
        }
    }

    if (shown)
        show(frame);
    if (pDC)
        pDrawWnd->ReleaseDC(pDC);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (outcome == Outcome::Cancelled) {
        m_rect = saved;
        return FALSE;
    }
    if (!bAllowInvert)
        m_rect.NormalizeRect();
    return m_rect != saved ? TRUE : FALSE;
}
