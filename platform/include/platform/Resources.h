// Resources that a module carries inside itself (string tables, icon groups), and the resource chain
// through which the framework finds them.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// Resource types, as integer atoms (MAKEINTRESOURCE).
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// One entry of a module's compiled-in resource table. An icon group's data are the bytes of an icon
// file (directory and images); a string's data are its characters without terminator.
struct PLATFORM_RESOURCE {
    LPCSTR type;
    UINT id;
    const void* data;
    DWORD size;
};

// Makes a module's compiled-in resources known under its instance handle (done by the module loader).
PLATFORM_API BOOL PlatformAttachResources(HINSTANCE hModule, const PLATFORM_RESOURCE* table, int count);
PLATFORM_API void PlatformDetachResources(HINSTANCE hModule);
