// State symbols: what stands in for views while they wait for values or their parameter view is in
// warning or error. Drawing and the area to repaint take the symbol and its square from here, so that
// what is drawn is what gets repainted.
#pragma once

#include <platform/Geometry.h>

class CDC;
class CParmViewCoordinator;

// The 16 by 16 (bSmall) or 32 by 32 square centred on rc where a state symbol is drawn.
CRect StateSymbolRect(const CRect& rc, bool bSmall);
// Draws the symbol szSymbol of the module's symbol list in its square for rc.
void DrawStateSymbol(CDC* pDC, const char* szSymbol, const CRect& rc, bool bSmall);

// The views of a parameter view are drawn: it has some, and it neither waits nor is in warning or
// error.
bool ShowsViews(const CParmViewCoordinator& parmView);
// The symbol that the parameter view's flags draw in place of its views, or null for none. Without
// views: the error symbol, else the warning symbol. With views: the waiting symbol (none with a
// picture), else the warning symbol, else the error symbol.
const char* StateSymbolOf(const CParmViewCoordinator& parmView);
// The square that symbol covers on the parameter view (small with the small flag); empty for none.
CRect StateSymbolRectOf(const CParmViewCoordinator& parmView);
// Draws that symbol, if there is one.
void DrawStateSymbolOf(CDC* pDC, const CParmViewCoordinator& parmView);
