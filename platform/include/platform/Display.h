// Host extras of the graphics layer: the display the layer pretends to drive, pictures of bitmaps and
// contexts as PNG files, and the count of live handles. Not part of the platform's interface; names of our
// own.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// True colour (the default): 32 bits a pixel, no palette.
inline constexpr int PLATFORM_DISPLAY_TRUECOLOR = 1;
// 256 colours through a hardware palette with the platform's 20 static colours (10 at the start, 10
// at the end of the system palette): screen, window and compatible bitmaps hold palette indices.
inline constexpr int PLATFORM_DISPLAY_PALETTE256 = 2;

// Chooses the display; the screen and the system palette start afresh. Contexts, windows and bitmaps
// made before keep the format they were made with, so a host or test chooses before drawing.
// FALSE for an unknown mode.
PLATFORM_API BOOL PlatformSetDisplayMode(int mode);
PLATFORM_API int PlatformGetDisplayMode();

// The screen size (default 1600 x 1200; each side 1 to 16384). The screen surface starts afresh (white).
PLATFORM_API BOOL PlatformSetScreenSize(int cx, int cy);

// Writes the bitmap's pixels as an RGB PNG file (replaced atomically). FALSE for an invalid handle or a
// file that cannot be written; PlatformGetImageSaveProblem says why.
PLATFORM_API BOOL PlatformSaveBitmapPng(HBITMAP hBitmap, LPCSTR lpszPath);
// The same for the pixels a context draws on (its bitmap, window or screen area).
PLATFORM_API BOOL PlatformSaveDCPng(HDC hDC, LPCSTR lpszPath);
// Why the last of those (or PlatformSaveWindowPng) on this thread failed; empty after a success.
PLATFORM_API LPCSTR PlatformGetImageSaveProblem();

// How many handles of the graphics layer are live: drawing objects, contexts, icons and image lists,
// the stock objects among them. For hosts and tests that look for leaked handles.
PLATFORM_API UINT PlatformGetGdiHandleCount();

// Forgets every rasterised glyph, so the next text output rasterises afresh (for measurements).
PLATFORM_API void PlatformDropGlyphCaches();

// Makes the layer convert pixels (loading bitmaps, transfers between surfaces of different formats) by
// its simple per-pixel paths instead of the row-wise ones, for tests that compare the two. Returns the
// previous choice.
PLATFORM_API BOOL PlatformUseSimplePixelPaths(BOOL bSimple);
