// Where window creation and destruction meet the framework's window objects (CWnd).
#pragma once

#include <platform/WinTypes.h>

namespace ui {

// Right after a window got its handle, before its first message: a CWnd whose CreateEx is under way
// takes the window (joins the permanent map and routes the window procedure to WindowProc).
void attachCreatingFrameworkWindow(HWND hwnd);
// The window is gone: its temporary wrapper, if any, is deleted.
void forgetFrameworkWindow(HWND hwnd);

} // namespace ui
