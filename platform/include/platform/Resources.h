// Resources that a module carries inside itself (string tables, icon groups), found by module
// handle, type and id with the platform's resource functions.
//
// On this platform a string resource is one entry per string, under the string's own id (the
// platform groups strings in blocks of sixteen; nobody here reads the blocks directly). An icon
// group's data are the bytes of an icon file.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// Resource names and types are integer atoms (MAKEINTRESOURCE) or texts; the text "#123" stands for
// the atom 123.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p)  ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#define RT_CURSOR          MAKEINTRESOURCE(1)
#define RT_BITMAP          MAKEINTRESOURCE(2)
#define RT_ICON            MAKEINTRESOURCE(3)
#define RT_STRING          MAKEINTRESOURCE(6)
#define RT_RCDATA          MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR    MAKEINTRESOURCE(12)
#define RT_GROUP_ICON      MAKEINTRESOURCE(14)

// One entry of a module's compiled-in resource table. An icon group's data are the bytes of an icon
// file (directory and images); a string's data are its characters without terminator.
struct PLATFORM_RESOURCE {
    LPCSTR type;
    UINT id;
    const void* data;
    DWORD size;
};

// Makes a module's compiled-in resources known under its instance handle (done by the module
// loader). The entries are copied; the data they point to must stay valid while attached. A second
// call for the same handle replaces the table. FALSE for a null handle, a negative count or a null
// table with entries.
PLATFORM_API BOOL PlatformAttachResources(HINSTANCE hModule, const PLATFORM_RESOURCE* table, int count);
PLATFORM_API void PlatformDetachResources(HINSTANCE hModule);

// hModule null means the application instance. FindResource gives null when the module has no
// such resource; the handle it gives is valid with that module until its table is detached.
PLATFORM_API HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
PLATFORM_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
PLATFORM_API LPVOID LockResource(HGLOBAL hResData);
PLATFORM_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Copies string resource uID of the module into the buffer, truncated to cchBufferMax - 1
// characters and NUL-terminated; returns the characters copied, 0 when there is no such string.
PLATFORM_API int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
