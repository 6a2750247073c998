// Positions and ranges of the two standard scroll bars of every window.
#include "ui/WindowTable.h"

#include <platform/LastError.h>
#include <platform/Window.h>

#include <algorithm>

namespace {

ui::ScrollBar* barOf(HWND hWnd, int nBar) {
    ui::Window* w = ui::windowOf(hWnd);
    if (!w)
        return nullptr;
    if (nBar != SB_HORZ && nBar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return &w->scroll[nBar];
}

} // namespace

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL) {
    ui::ScrollBar* bar = barOf(hWnd, nBar);
    if (!bar)
        return 0;
    const int previous = bar->pos;
    bar->pos = std::clamp(nPos, bar->min, bar->max);
    return previous;
}

int GetScrollPos(HWND hWnd, int nBar) {
    ui::ScrollBar* bar = barOf(hWnd, nBar);
    return bar ? bar->pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL) {
    ui::ScrollBar* bar = barOf(hWnd, nBar);
    if (!bar)
        return FALSE;
    bar->min = std::min(nMinPos, nMaxPos);
    bar->max = std::max(nMinPos, nMaxPos);
    bar->pos = std::clamp(bar->pos, bar->min, bar->max);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
    ui::ScrollBar* bar = barOf(hWnd, nBar);
    if (!bar || !lpMinPos || !lpMaxPos)
        return FALSE;
    *lpMinPos = bar->min;
    *lpMaxPos = bar->max;
    return TRUE;
}
