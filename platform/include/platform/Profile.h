// Private-profile (settings file) reads. A file named without a directory is looked for in the Windows
// directory, which the environment variable WINDIR names on this machine. The files are only read.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

PLATFORM_API UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
PLATFORM_API UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
PLATFORM_API DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                           LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
