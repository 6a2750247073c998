// Module-wide variables of the library that the host does not see. All of them, exported or not, are
// defined in ModuleStartup.cpp, the one unit whose order of definition is the module's load order.
#pragma once

#include <platform/CString.h>
#include <platform/WinTypes.h>

// The library's own module handle, stored by the entry point; selects the library's resources.
extern HINSTANCE g_hDerOdeInstance;

// Zoom ratios (mimic units per window unit) of the views and of the parameter views.
extern float g_fViewRatioX;
extern float g_fViewRatioY;
extern float g_fParmViewRatioX;
extern float g_fParmViewRatioY;

// Boolean texts of the views, and those handed to new parameter views and text views.
extern CString g_csViewOn;
extern CString g_csViewOff;
extern CString g_csParmViewOn;
extern CString g_csParmViewOff;

// Directory of the application pictures, read from the settings once it is needed.
extern CString g_csApplPicDir;
