// What window destruction needs from the capture bookkeeping.
#pragma once

#include <platform/WinTypes.h>

namespace ui {

// The window goes away: it loses the capture without a message.
void forgetCapture(HWND hwnd);

} // namespace ui
