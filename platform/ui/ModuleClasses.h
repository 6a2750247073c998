// Window classes that belong to a loaded library.
#pragma once

#include <platform/WinTypes.h>

namespace ui {

// Unregisters the classes the library registered with AfxRegisterClass (at its unload).
void unregisterModuleClasses(HINSTANCE hInstance);

} // namespace ui
