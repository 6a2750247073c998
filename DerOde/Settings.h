// The settings the library reads from the settings file "VIZU.INI" in the Windows directory. The file
// is read at the time of use and never written; a missing file or key gives the default.
#pragma once

#include <platform/CString.h>

// "TxtMode" in section "VEZEdoz": non-zero switches parameter views to text mode. Default 0.
int ReadTxtMode();

// "QOApplPicDir" in section "Install": the directory of the application pictures, at most 29
// characters. Default "c:\vad\VeDoduru\".
CString ReadApplPicDir();
