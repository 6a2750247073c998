// The tooltip control (window class "tooltips_class32") and the framework's CToolTipCtrl over it.
//
// The control keeps tools (a window, an id and a rectangle in that window's client coordinates, with a
// text) and watches the mouse messages relayed to it (TTM_RELAYEVENT): while the mouse rests on a tool
// for the initial delay, the tip is shown below the cursor with the tool's text; moving off the tool, a
// button press or the auto-pop delay hides it, and after a press or an auto-pop it stays hidden until
// the mouse leaves the tool. Moving to another tool while a tip is shown shows the other one after the
// reshow delay. An inactive control shows nothing. The delays run on the layer's timers, so under the
// manual clock a test decides when they expire.
//
// A tool is known by its window and id (the window handle as id for TTF_IDISHWND). Adding a tool whose
// window and id exist already adds a second tool, as the platform's control does; the other messages
// act on the first tool that matches, and do nothing for a tool that does not exist. Text callbacks
// (LPSTR_TEXTCALLBACK) are kept as such but show no tip: the control sends no notifications.
#pragma once

#include <platform/Export.h>
#include <platform/Messages.h>
#include <platform/WinTypes.h>
#include <platform/Wnd.h>

#define TOOLTIPS_CLASS     "tooltips_class32"
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<std::intptr_t>(-1)))

// Registers the common control classes (the tooltip control); repeated calls do nothing.
PLATFORM_API void InitCommonControls();

struct TOOLINFO {
    UINT cbSize; // at least TTTOOLINFO_V1_SIZE
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst; // with an integer lpszText: the module of the string resource
    LPSTR lpszText;  // text, string resource id (MAKEINTRESOURCE) or LPSTR_TEXTCALLBACK
    LPARAM lParam;
    void* lpReserved;
};
using TOOLINFOA = TOOLINFO;
using LPTOOLINFO = TOOLINFO*;
inline constexpr UINT TTTOOLINFO_V1_SIZE = static_cast<UINT>(offsetof(TOOLINFO, lParam));

// Tool flags.
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_RTLREADING = 0x0004;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;

// Control styles.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;

// Delays (TTM_SETDELAYTIME, TTM_GETDELAYTIME). The defaults derive from the double-click time: the
// initial delay equals it, the auto-pop delay is ten times, the reshow delay a fifth of it.
inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

// Messages (the 8-bit text forms).
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
inline constexpr UINT TTM_SETTOOLINFO = WM_USER + 9;
inline constexpr UINT TTM_GETTEXT = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_ADDTOOLA = TTM_ADDTOOL;
inline constexpr UINT TTM_DELTOOLA = TTM_DELTOOL;
inline constexpr UINT TTM_NEWTOOLRECTA = TTM_NEWTOOLRECT;
inline constexpr UINT TTM_GETTOOLINFOA = TTM_GETTOOLINFO;
inline constexpr UINT TTM_SETTOOLINFOA = TTM_SETTOOLINFO;
inline constexpr UINT TTM_GETTEXTA = TTM_GETTEXT;
inline constexpr UINT TTM_UPDATETIPTEXTA = TTM_UPDATETIPTEXT;

// TTM_GETTEXT copies at most wParam characters with the terminator into lpszText (80 when wParam is
// 0, the platform's classic limit for this buffer).
inline constexpr int kToolTipClassicTextLimit = 80;

class PLATFORM_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A popup window owned by pParentWnd (which may be null); WS_POPUP is always added.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // The window's general Create stays callable beside the control's own.
    using CWnd::Create;

    void Activate(BOOL bActivate);
    // With lpRectTool NULL and nIDTool 0 the tool is the whole window pWnd (TTF_IDISHWND); otherwise the
    // rectangle of pWnd's client area with id nIDTool. FALSE without a control or window.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    // The text is string resource nIDText of the module that has it (the resource chain).
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    // Empty for an unknown tool.
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const;
    void RelayEvent(LPMSG lpMsg);
    // All three delays from one value (TTDT_AUTOMATIC).
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    void SetTipBkColor(COLORREF clr);
    void SetTipTextColor(COLORREF clr);
    void Pop();

private:
    TOOLINFO ToolInfo(CWnd* pWnd, UINT_PTR nIDTool) const;
};

// ---- Host extras -------------------------------------------------------------------------------------
struct PLATFORM_TOOLTIP_STATE {
    BOOL bActive;
    BOOL bShown;
    HWND hwndTool; // the window and id of the tool whose tip is shown (or awaited)
    UINT_PTR uIdTool;
    RECT rcTip;    // the tip, in the client coordinates of hwndTool
    RECT rcScreen; // the tip on the screen
    CHAR szText[256];
};
// FALSE when hwndToolTip is no tooltip control.
PLATFORM_API BOOL PlatformGetToolTipState(HWND hwndToolTip, PLATFORM_TOOLTIP_STATE* pState);
// Draws the shown tip on a context of its tool's window, at rcTip: a framed rectangle of the tip
// background colour with the text. FALSE (nothing drawn) when no tip is shown.
PLATFORM_API BOOL PlatformDrawToolTip(HWND hwndToolTip, HDC hdc);
