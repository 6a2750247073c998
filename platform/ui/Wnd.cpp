// CWnd: the permanent and temporary maps, the framework window procedure, creation and destruction.
#include "ui/FrameworkLink.h"

#include <platform/CString.h>
#include <platform/Wnd.h>

#include <memory>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CObject)

struct PlatformWndLink {
    // Never destroyed: window objects may outlive the end of main, and their destructors still ask.
    static std::unordered_map<HWND, CWnd*>& permanent() {
        static auto* map = new std::unordered_map<HWND, CWnd*>;
        return *map;
    }
    static std::unordered_map<HWND, std::unique_ptr<CWnd>>& temporary() {
        static auto* map = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
        return *map;
    }
    // The CWnd whose CreateEx is running, until its window has a handle.
    static CWnd*& creating() {
        static CWnd* pWnd = nullptr;
        return pWnd;
    }

    static void subclass(CWnd* pWnd, HWND hWnd) {
        pWnd->Attach(hWnd);
        pWnd->m_pfnSuper = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hWnd, GWLP_WNDPROC));
        SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }

    // After WM_NCDESTROY: the object lets go of the window that is about to disappear.
    static void finish(CWnd* pWnd, HWND hWnd) {
        permanent().erase(hWnd);
        if (pWnd->m_pfnSuper)
            SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
        pWnd->m_pfnSuper = nullptr;
        pWnd->m_hWnd = nullptr;
        pWnd->PostNcDestroy();
    }
};

namespace ui {

void attachCreatingFrameworkWindow(HWND hwnd) {
    CWnd*& pending = PlatformWndLink::creating();
    if (!pending)
        return;
    CWnd* pWnd = pending;
    pending = nullptr;
    PlatformWndLink::subclass(pWnd, hwnd);
}

void forgetFrameworkWindow(HWND hwnd) {
    auto& permanent = PlatformWndLink::permanent();
    if (auto it = permanent.find(hwnd); it != permanent.end()) { // attached without routing
        it->second->m_hWnd = nullptr;
        permanent.erase(it);
    }
    auto& temporary = PlatformWndLink::temporary();
    if (auto it = temporary.find(hwnd); it != temporary.end()) {
        it->second->m_hWnd = nullptr;
        temporary.erase(it);
    }
}

} // namespace ui

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    const LRESULT result = pWnd->WindowProc(nMsg, wParam, lParam);
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        PlatformWndLink::finish(pWnd, hWnd);
    return result;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        CWnd::DestroyWindow();
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto& permanent = PlatformWndLink::permanent();
    auto it = permanent.find(hWnd);
    return it == permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    auto& slot = PlatformWndLink::temporary()[hWnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hWnd;
    }
    return slot.get();
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (m_hWnd || !::IsWindow(hWndNew) || FromHandlePermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    PlatformWndLink::permanent()[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd && FromHandlePermanent(hWnd) == this)
        PlatformWndLink::permanent().erase(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd)
        return FALSE;
    PlatformWndLink::creating() = this;
    const HWND hWnd = ::CreateWindowEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                       nHeight, hWndParent, nIDorHMenu, nullptr, lpParam);
    PlatformWndLink::creating() = nullptr; // also when the window never came to be
    return hWnd && m_hWnd == hWnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    const HWND hWnd = m_hWnd;
    const BOOL result = ::DestroyWindow(hWnd);
    if (m_hWnd == hWnd && !::IsWindow(hWnd)) // attached without routing: nobody cleared it
        Detach();
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    m_bToolTipsEnabled = bEnable ? TRUE : FALSE;
    return m_bToolTipsEnabled;
}
