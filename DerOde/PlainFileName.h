// File names that the library joins to a directory of its own (symbols, application pictures).
#pragma once

#include <platform/CString.h>

// A name that can only name a file inside the directory it is joined to: no path separator, no "..",
// no drive colon and no byte that a plain file name cannot hold. Anything else is treated as a file
// that cannot be loaded.
bool IsPlainFileName(const CString& csName);
