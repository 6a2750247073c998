// CClientDC and CPaintDC: contexts on a window's surface, given back when the object goes.
#include <platform/Wnd.h>

IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (HDC hdc = ::GetDC(m_hWnd))
        Attach(hdc);
}

CClientDC::~CClientDC() {
    if (HDC hdc = Detach())
        ::ReleaseDC(m_hWnd, hdc);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    if (HDC hdc = ::BeginPaint(m_hWnd, &m_ps))
        Attach(hdc);
}

CPaintDC::~CPaintDC() {
    if (Detach())
        ::EndPaint(m_hWnd, &m_ps);
}
