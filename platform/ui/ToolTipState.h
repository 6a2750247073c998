// The state of one tooltip control: its tools, delays, colours and what it shows.
#pragma once

#include "ui/ToolList.h"

#include <platform/ToolTip.h>

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct ToolTipState {
    ToolList tools;
    bool active = true;
    UINT initial = 0;
    UINT autopop = 0;
    UINT reshow = 0;
    COLORREF background = 0;
    COLORREF textColor = 0;

    std::optional<ToolKey> current; // the tool under the mouse
    bool suppressed = false;        // hidden by a press or auto-pop until the mouse leaves the tool
    bool shown = false;
    std::string shownText;
    RECT tipScreen{0, 0, 0, 0};
    POINT mouse{0, 0}; // screen

    Tool* find(const ToolKey& key);
};

// The state of a tooltip window, or null.
ToolTipState* toolTipStateOf(HWND hwnd);

// Showing, hiding and drawing the tip (ToolTipTip.cpp).
void showTip(HWND tip, ToolTipState& state);
void hideTip(HWND tip, ToolTipState& state);
void drawTip(HDC hdc, const RECT& rc, const ToolTipState& state);

} // namespace ui
