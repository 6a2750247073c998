// The tip itself: its size from the text, its place below the cursor, and its drawing.
#include "ui/ToolTipState.h"

#include "gdi/Display.h"

#include <platform/Gdi.h>
#include <platform/Window.h>

#include <algorithm>

namespace ui {
namespace {

constexpr UINT_PTR kAutoPopTimer = 2; // the control's auto-pop timer (ToolTipControl.cpp)
constexpr int kPadX = 3;              // text to frame, each side
constexpr int kPadY = 1;
constexpr int kCursorHeight = 20; // the tip's top lies this far below the hot spot, under the arrow

HFONT tipFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE tipSize(HWND tip, const std::string& text) {
    SIZE extent{0, 0};
    if (HDC hdc = GetDC(tip)) {
        HGDIOBJ old = SelectObject(hdc, tipFont());
        GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(hdc, old);
        ReleaseDC(tip, hdc);
    }
    return {extent.cx + 2 * (kPadX + 1), extent.cy + 2 * (kPadY + 1)};
}

// Below the cursor, kept on the screen.
POINT tipPlace(const POINT& mouse, SIZE size) {
    const gdi::Display& display = gdi::Display::instance();
    POINT at{mouse.x, mouse.y + kCursorHeight};
    at.x = std::max(0, std::min<LONG>(at.x, display.width() - size.cx));
    if (at.y + size.cy > display.height())
        at.y = std::max<LONG>(0, mouse.y - size.cy);
    return at;
}

} // namespace

void showTip(HWND tip, ToolTipState& state) {
    const Tool* tool = state.current ? state.find(*state.current) : nullptr;
    if (!tool || tool->callback || tool->text.empty()) {
        hideTip(tip, state);
        return;
    }
    state.shownText = tool->text;
    const SIZE size = tipSize(tip, state.shownText);
    const POINT at =
        state.shown ? POINT{state.tipScreen.left, state.tipScreen.top} : tipPlace(state.mouse, size);
    state.tipScreen = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    state.shown = true;
    MoveWindow(tip, at.x, at.y, size.cx, size.cy, FALSE);
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    // The tip window's own pixels are kept current for a host that shows the window itself.
    if (HDC hdc = GetDC(tip)) {
        drawTip(hdc, RECT{0, 0, size.cx, size.cy}, state);
        ReleaseDC(tip, hdc);
    }
    ValidateRect(tip, nullptr);
}

void hideTip(HWND tip, ToolTipState& state) {
    KillTimer(tip, kAutoPopTimer);
    if (!state.shown)
        return;
    state.shown = false;
    ShowWindow(tip, SW_HIDE);
}

void drawTip(HDC hdc, const RECT& rc, const ToolTipState& state) {
    HBRUSH background = CreateSolidBrush(state.background);
    FillRect(hdc, &rc, background);
    DeleteObject(background);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &rc, frame);
    DeleteObject(frame);

    HGDIOBJ oldFont = SelectObject(hdc, tipFont());
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(hdc, state.textColor);
    const UINT oldAlign = SetTextAlign(hdc, TA_TOP | TA_LEFT);
    TextOut(hdc, rc.left + 1 + kPadX, rc.top + 1 + kPadY, state.shownText.c_str(),
            static_cast<int>(state.shownText.size()));
    SetTextAlign(hdc, oldAlign);
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);
}

} // namespace ui

BOOL PlatformDrawToolTip(HWND hwndToolTip, HDC hdc) {
    ui::ToolTipState* s = ui::toolTipStateOf(hwndToolTip);
    if (!s || !s->shown || !hdc)
        return FALSE;
    PLATFORM_TOOLTIP_STATE state;
    PlatformGetToolTipState(hwndToolTip, &state);
    ui::drawTip(hdc, state.rcTip, *s);
    return TRUE;
}
