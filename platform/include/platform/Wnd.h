// The framework's window class CWnd, its class registration and the window contexts CClientDC and
// CPaintDC.
//
// There are no message maps: the framework's window procedure (AfxWndProc) hands every message of a
// window created through CWnd::CreateEx to its virtual WindowProc, whose default passes it to
// DefWindowProc, which calls the procedure of the window's class.
//
// Window objects and handles: a CWnd that created its window (or attached a handle) is in the
// permanent map until the window is gone; after WM_NCDESTROY its m_hWnd is NULL and PostNcDestroy is
// called. FromHandle gives that object, or else a temporary wrapper owned by the layer, which lives
// until its window is destroyed (the pointer stays valid exactly as long as the window). Deleting a
// CWnd whose window still exists destroys the window.
#pragma once

#include <platform/DC.h>
#include <platform/Export.h>
#include <platform/Messages.h>
#include <platform/Object.h>
#include <platform/Timers.h>
#include <platform/Window.h>

class CString;
struct CCreateContext;

class PLATFORM_API CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; } // NOLINT(google-explicit-constructor)
    HWND GetSafeHwnd() const { return m_hWnd; }

    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // FALSE when this object has a window already, for an invalid handle or one another object holds.
    BOOL Attach(HWND hWndNew);
    HWND Detach();

    // ---- Creation and destruction ----
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                          int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // A child window (WS_CHILD is added) of pParentWnd.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL DestroyWindow();

    // ---- Messages ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called after the window is gone (m_hWnd is NULL by then); a self-deleting window deletes itself.
    virtual void PostNcDestroy();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // ---- Geometry and state ----
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    CWnd* GetParent() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    int GetDlgCtrlID() const;
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;

    // ---- Painting ----
    // A temporary CDC on a context of the client area (see CDC::FromHandle); give it back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void UpdateWindow();
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);

    // ---- Scrolling ----
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;

    // ---- Tooltips ----
    // Switches the window's own tooltips; the flag is kept (no tooltip control is made for it).
    // Returns whether they are enabled now.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // Host extra: the flag EnableToolTips keeps.
    BOOL PlatformToolTipsEnabled() const { return m_bToolTipsEnabled; }

protected:
    // The procedure of the window's class, to which DefWindowProc hands messages.
    WNDPROC m_pfnSuper = nullptr;
    BOOL m_bToolTipsEnabled = FALSE;

    friend struct PlatformWndLink; // the layer's window creation and destruction
};

// The framework's window procedure: routes the messages of windows made through CWnd to WindowProc.
PLATFORM_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Registers a window class; TRUE also when a class of that name was registered before (which is kept
// as it was). Classes a library registered this way are unregistered when the library unloads (module
// detach of its hInstance).
PLATFORM_API BOOL AfxRegisterClass(WNDCLASS* lpWndClass);

// A context on the client area of a window (the whole screen for a null window), released by the
// destructor. m_hDC stays NULL when the window is invalid.
class PLATFORM_API CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// BeginPaint in the constructor, EndPaint in the destructor.
class PLATFORM_API CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
