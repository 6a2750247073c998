// Windows of the platform's user interface: classes, creation and destruction, geometry, visibility,
// invalidation and painting, scroll positions and window procedures.
//
// Windows live in memory. Each has a pixel surface of its client size in the display's format (true
// colour, or system-palette indices on a palette display), which window contexts (GetDC, BeginPaint)
// draw on and a host reads (PlatformGetWindowSurface). Windows have no frame: the window rectangle is
// the client rectangle, placed in screen coordinates for top-level windows and in the parent's client
// coordinates for child windows. Handles are never reused, so a stale handle is refused, never
// dereferenced. Everything runs on one thread, the user-interface thread.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// ---- Class styles ------------------------------------------------------------------------------------
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// ---- Window styles -----------------------------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// Position and size left to the system: 0 here for both.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ---- System colours (GetSysColor; a class brush may be a colour index + 1) --------------------------------
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;

// The platform's default colours (the classic scheme). Unknown indices give 0.
PLATFORM_API DWORD GetSysColor(int nIndex);

// ---- Classes -----------------------------------------------------------------------------------------
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground; // a brush, or a system colour index + 1
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASSA = WNDCLASS;
using LPWNDCLASS = WNDCLASS*;

// The class atom, or 0 (GetLastError: ERROR_CLASS_ALREADY_EXISTS for a name registered before, which
// keeps its first registration; ERROR_INVALID_PARAMETER without a name or procedure). Class names
// compare without regard to ASCII letter case.
PLATFORM_API ATOM RegisterClass(const WNDCLASS* lpWndClass);
// FALSE while windows of the class exist (ERROR_CLASS_HAS_WINDOWS) or for an unknown class
// (ERROR_CLASS_DOES_NOT_EXIST). The instance is not compared: a class name is one class here.
PLATFORM_API BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
// Copies the class; FALSE (ERROR_CLASS_DOES_NOT_EXIST) for an unknown class. lpClassName may be an
// atom (MAKEINTATOM). The instance is not compared.
PLATFORM_API BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass);
PLATFORM_API int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);

#define MAKEINTATOM(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))

// ---- Creation and destruction ---------------------------------------------------------------------------
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Sends WM_NCCREATE (FALSE fails the creation), WM_CREATE (-1 fails it), then WM_SIZE and WM_MOVE; a
// WS_VISIBLE window starts with its whole client area invalid. nWidth and nHeight are the client size,
// clipped to 0 ... 16384. A child window (WS_CHILD) needs a valid parent; for other windows
// hWndParent names the owner, which may be NULL. For a child hMenu is its identifier. NULL on failure
// (ERROR_CANNOT_FIND_WND_CLASS, ERROR_INVALID_WINDOW_HANDLE for a bad parent).
PLATFORM_API HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                 int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                 HINSTANCE hInstance, LPVOID lpParam);
PLATFORM_API HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                               int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                               LPVOID lpParam);
// Owned windows are destroyed first; then the window gets WM_DESTROY, its children get theirs (parents
// before children), children get WM_NCDESTROY (children before parents) and the window last. Its
// timers, capture and queued messages go with it; afterwards the handle is invalid. A window already
// being destroyed is not destroyed again (FALSE).
PLATFORM_API BOOL DestroyWindow(HWND hWnd);
PLATFORM_API BOOL IsWindow(HWND hWnd);

// ---- Relations, text, attributes -----------------------------------------------------------------------
// The parent of a child window, the owner of any other.
PLATFORM_API HWND GetParent(HWND hWnd);
PLATFORM_API BOOL IsChild(HWND hWndParent, HWND hWnd);
PLATFORM_API BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
PLATFORM_API int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
PLATFORM_API int GetWindowTextLength(HWND hWnd);

inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// The indices above; 0 for others (no extra window bytes are kept). Setting GWLP_WNDPROC subclasses.
PLATFORM_API LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
PLATFORM_API LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
PLATFORM_API LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default processing: WM_NCCREATE takes the window text, WM_CLOSE destroys the window, WM_PAINT
// validates it, WM_ERASEBKGND fills the update area with the class brush, WM_GETTEXT/WM_SETTEXT work on
// the window text, WM_NCHITTEST answers HTCLIENT, WM_MOUSEACTIVATE MA_ACTIVATE; everything else 0.
PLATFORM_API LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// ---- Geometry --------------------------------------------------------------------------------------
PLATFORM_API BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// In screen coordinates.
PLATFORM_API BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
PLATFORM_API BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
PLATFORM_API BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A new size makes a new surface (the overlap keeps its pixels), invalidates the window and sends
// WM_SIZE; a new position sends WM_MOVE.
PLATFORM_API BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Every command but SW_HIDE and SW_MINIMIZE shows the window; showing a hidden window invalidates it.
// Returns whether it was visible before.
PLATFORM_API BOOL ShowWindow(HWND hWnd, int nCmdShow);
// Visible when the window and all its parents have WS_VISIBLE.
PLATFORM_API BOOL IsWindowVisible(HWND hWnd);
PLATFORM_API BOOL EnableWindow(HWND hWnd, BOOL bEnable);
PLATFORM_API BOOL IsWindowEnabled(HWND hWnd);

// ---- Invalidation and painting -----------------------------------------------------------------------
// The update region is kept as the union of the invalidated rectangles, clipped to the client area. hWnd NULL
// invalidates every window. Invalidating an empty area changes nothing.
PLATFORM_API BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
PLATFORM_API BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// The bounding rectangle of the update region (empty when there is none); returns whether it is
// non-empty. With bErase a pending erase is done now (WM_ERASEBKGND).
PLATFORM_API BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT when the update region is not empty.
PLATFORM_API BOOL UpdateWindow(HWND hWnd);

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase; // the background still has to be erased (WM_ERASEBKGND returned 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// A context on the window's surface clipped to the update rectangle; sends WM_ERASEBKGND when an erase
// is pending and validates the whole update region. NULL for an invalid window.
PLATFORM_API HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PLATFORM_API BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// ---- Scroll bars -------------------------------------------------------------------------------------
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// Every window keeps a position and a range for its two standard scroll bars (default range 0 to
// 100); the position is kept inside the range. SB_CTL is not supported (0 / FALSE). Nothing is drawn.
PLATFORM_API int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
PLATFORM_API int GetScrollPos(HWND hWnd, int nBar);
PLATFORM_API BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
PLATFORM_API BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);

// ---- Cursors -----------------------------------------------------------------------------------------
#define IDC_ARROW   (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512)))
#define IDC_IBEAM   (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32513)))
#define IDC_WAIT    (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32514)))
#define IDC_CROSS   (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32515)))
#define IDC_SIZEALL (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32646)))

// The shared system cursors (hInstance NULL and one of the IDC_ values) as handles of their own; no
// image is kept. NULL for anything else. Shared cursors need no destruction.
PLATFORM_API HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// Remembers the cursor shape; returns the previous one.
PLATFORM_API HCURSOR SetCursor(HCURSOR hCursor);
PLATFORM_API HCURSOR GetCursor();

// ---- Host extras -------------------------------------------------------------------------------------
// A window's pixels as a host shows them: rows top-down, `stride` bytes apart, 32 bits a pixel (0x00RRGGBB)
// or 8 (system-palette indices, whose colours GetSystemPaletteEntries gives).
struct PLATFORM_WINDOW_SURFACE {
    int width;
    int height;
    int bitsPerPixel;
    int stride;
    const void* pixels; // valid until the window is resized or destroyed
};
PLATFORM_API BOOL PlatformGetWindowSurface(HWND hWnd, PLATFORM_WINDOW_SURFACE* pSurface);
// Writes the window's pixels as a PNG file (replaced atomically); FALSE when the window is invalid or
// the file cannot be written, and PlatformGetImageSaveProblem (platform/Display.h) says why.
PLATFORM_API BOOL PlatformSaveWindowPng(HWND hWnd, LPCSTR lpszPath);
// Places a top-level window on the screen (its client top-left in screen coordinates) without any
// message: what a host reports when its own window moved.
PLATFORM_API BOOL PlatformSetWindowOrigin(HWND hWnd, int x, int y);
