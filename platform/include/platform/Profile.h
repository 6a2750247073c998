// Private-profile (settings file) reads, with the platform's semantics. The files are only read.
//
// The Windows directory is the directory that the environment variable WINDIR names; when WINDIR is
// unset or empty it is $HOME/.config/derode (and there is none when HOME is unset or empty too).
// A file name without a '/' is looked for in the Windows directory; any other name is used as
// given. Names are matched exactly as given (the file system here tells case apart).
//
// Only a regular file is read (a FIFO, a device or a directory counts as missing, as does a file
// longer than 4 MiB). A file is read again whenever it changed since it was last read, so every call
// answers with the file as it is; PlatformUseProfileCache(FALSE) reads it at every call instead.
//
// File format: lines "[section]" and "key=value", ending in LF or CR LF; lines starting with ';'
// and lines without '=' are ignored, as are keys before the first section. Section and key names
// are compared without regard to ASCII case; the first section of a name and its first key of a
// name count. Blanks (spaces and tabs) around names and values are dropped, then one pair of
// quotes (single or double) around the value.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// Returns the length of the path copied (without the NUL); when the buffer is too small, the size
// needed including the NUL, with nothing copied; 0 when there is no Windows directory.
PLATFORM_API UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);

// The leading decimal integer of the value (optional sign; text without digits gives 0; negative
// values come back in two's complement). nDefault when the file, section or key is missing, or
// when lpAppName or lpKeyName is null.
PLATFORM_API UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

// Copies the value, or lpDefault (null: empty; its trailing blanks dropped) when the file, section
// or key is missing. The text is truncated to nSize - 1 characters and NUL-terminated; returns the
// characters copied without the NUL (nSize - 1 when truncated), 0 for a null buffer or nSize 0.
// A null lpAppName lists the section names, a null lpKeyName the keys of the section: each name
// NUL-terminated, then one more NUL; when they do not fit, the last name is truncated, two NULs end
// the buffer and the result is nSize - 2.
PLATFORM_API DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                           LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);

// Host extra: whether settings files are kept between calls while they stay unchanged (the default);
// returns the previous setting. The answers are the same either way.
PLATFORM_API BOOL PlatformUseProfileCache(BOOL bUse);
