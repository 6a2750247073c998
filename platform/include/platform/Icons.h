// Icons: a colour image with an AND mask (or a 32-bit image with alpha), made from bitmaps, loaded from
// icon files and module resources, drawn on contexts; and loading images (LoadImage).
#pragma once

#include <platform/Export.h>
#include <platform/Gdi.h>
#include <platform/WinTypes.h>

// Stock icons (LoadIcon with a null instance).
#define IDI_APPLICATION (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512)))
#define IDI_HAND        (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32513)))
#define IDI_QUESTION    (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32514)))
#define IDI_EXCLAMATION (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32515)))
#define IDI_ASTERISK    (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32516)))
#define IDI_WINLOGO     (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32517)))

// LoadImage types and options.
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;

inline constexpr UINT LR_DEFAULTCOLOR = 0x00000000;
inline constexpr UINT LR_MONOCHROME = 0x00000001;
inline constexpr UINT LR_LOADFROMFILE = 0x00000010;
inline constexpr UINT LR_LOADTRANSPARENT = 0x00000020;
inline constexpr UINT LR_DEFAULTSIZE = 0x00000040;
inline constexpr UINT LR_VGACOLOR = 0x00000080;
inline constexpr UINT LR_LOADMAP3DCOLORS = 0x00001000;
inline constexpr UINT LR_CREATEDIBSECTION = 0x00002000;
inline constexpr UINT LR_SHARED = 0x00008000;

// DrawIconEx flags.
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_COMPAT = 0x0004;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// System metrics the icon calls use.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

struct ICONINFO {
    BOOL fIcon; // TRUE for an icon, FALSE for a cursor
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;  // monochrome AND mask; twice the height when there is no colour bitmap
    HBITMAP hbmColor; // may be null for monochrome icons
};
using PICONINFO = ICONINFO*;

// The screen size, the standard icon size (32) and the small icon size (16); 0 for other indices.
PLATFORM_API int GetSystemMetrics(int nIndex);

// The colour bitmap's pixels and the mask are copied; a 32-bit DIB section with any alpha byte not 0
// gives an icon drawn with per-pixel alpha. When memory runs out, this call and those below that make
// or draw icons fail (null or FALSE) with the last error ERROR_NOT_ENOUGH_MEMORY.
PLATFORM_API HICON CreateIconIndirect(PICONINFO piconinfo);
// Fills the record with new bitmaps the caller deletes: a monochrome mask and a 32-bit DIB section
// holding the colours (and alpha, in the top byte, for alpha icons).
PLATFORM_API BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
PLATFORM_API HICON CopyIcon(HICON hIcon);
// Shared icons (LoadIcon, LR_SHARED) are not destroyed; the call still succeeds.
PLATFORM_API BOOL DestroyIcon(HICON hIcon);
PLATFORM_API BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
// cxWidth, cyWidth 0: the icon's own size (DI_DEFAULTSIZE: the standard icon size); other sizes scale
// by pixel replication. istepIfAniCur and hbrFlickerFreeDraw are not supported (must be 0 / null).
PLATFORM_API BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                             UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// A module's icon resource at the standard size, or a stock icon (hInstance null, IDI_*). The icon is
// shared: repeated calls give the same handle.
PLATFORM_API HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);

// IMAGE_BITMAP: a bitmap file (LR_LOADFROMFILE; any depth and compression the bitmap decoder accepts)
// as a 32-bit DIB section with LR_CREATEDIBSECTION, else as a bitmap of the display's format; cx, cy
// other than 0 scale it. IMAGE_ICON: an icon file or a module's icon group, the image chosen for the
// size (0: the first image's size, LR_DEFAULTSIZE: the standard size) and scaled to it when cx, cy are
// given. Null on failure; PlatformGetImageLoadProblem says why (when memory runs out, the last error
// is ERROR_NOT_ENOUGH_MEMORY as well). IMAGE_CURSOR is not supported.
PLATFORM_API HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);

// Why the last LoadImage or LoadIcon of this thread failed (empty after a success).
PLATFORM_API LPCSTR PlatformGetImageLoadProblem();
