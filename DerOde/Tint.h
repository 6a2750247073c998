// The tint of selected views and parameter views: a colour ANDed into what is drawn beneath.
#pragma once

#include <platform/Geometry.h>
#include <platform/WinTypes.h>

class CDC;

// The tint colour of selected views, title views and parameter views (0x00BBGGRR).
inline constexpr COLORREF crSelectionTint = 0xFFCDCD;

// Combines a bitmap filled with crTint with the part of rc inside pDC's clip box by SRCAND. Nothing
// happens for a null context, when that part is empty, or when the off-screen bitmap cannot be made.
void TintRect(CDC* pDC, const CRect& rc, COLORREF crTint);
