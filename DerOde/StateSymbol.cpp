// State symbols of views and parameter views.
#include "StateSymbol.h"

#include "ModuleState.h"
#include "ParmViewCoordinator.h"

#include <platform/ImageList.h>

namespace {

// Bits of a parameter view's m_nFlags that choose its state symbol (besides the error bit).
constexpr int nParmViewWaiting = 0x0002;
constexpr int nParmViewWarning = 0x0040;
constexpr int nParmViewSmall = 0x0100;
constexpr int nStateBits = nParmViewWaiting | nParmViewWarning | nParmViewError;

// Symbol names match by their lower-case bytes; the error symbol is asked for by the name of the
// built-in error icon, so that the built-in (or a file of that name in the symbol directory) is drawn.
constexpr const char* szWaitingSymbol = "InitWait";
constexpr const char* szWarningSymbol = "Exclamat";
constexpr const char* szErrorSymbol = "kiverr";

constexpr int nHalfSmallSymbol = 8;
constexpr int nHalfLargeSymbol = 16;

// nStart + nExtent / 2 - nHalf without overflowing: the result wraps as the platform's coordinates do.
int CentredAt(int nStart, int nExtent, int nHalf) {
    return static_cast<int>(static_cast<long long>(nStart) + nExtent / 2 - nHalf);
}

bool IsSmall(const CParmViewCoordinator& parmView) {
    return (parmView.m_nFlags & nParmViewSmall) != 0;
}

} // namespace

CRect StateSymbolRect(const CRect& rc, bool bSmall) {
    const int nHalf = bSmall ? nHalfSmallSymbol : nHalfLargeSymbol;
    const CPoint pt(CentredAt(rc.left, rc.Width(), nHalf), CentredAt(rc.top, rc.Height(), nHalf));
    return CRect(pt, CSize(2 * nHalf, 2 * nHalf));
}

void DrawStateSymbol(CDC* pDC, const char* szSymbol, const CRect& rc, bool bSmall) {
    g_silSymbols.Draw(pDC, szSymbol, StateSymbolRect(rc, bSmall).TopLeft(), ILD_TRANSPARENT, bSmall);
}

bool ShowsViews(const CParmViewCoordinator& parmView) {
    return parmView.m_pFirstView && !(parmView.m_nFlags & nStateBits);
}

const char* StateSymbolOf(const CParmViewCoordinator& parmView) {
    const int nFlags = parmView.m_nFlags;
    if (!parmView.m_pFirstView) {
        if (nFlags & nParmViewError)
            return szErrorSymbol;
        return (nFlags & nParmViewWarning) ? szWarningSymbol : nullptr;
    }
    // A parameter view with a picture shows the picture while it waits, without a symbol.
    if (nFlags & nParmViewWaiting)
        return parmView.m_bHasPicture ? nullptr : szWaitingSymbol;
    if (nFlags & nParmViewWarning)
        return szWarningSymbol;
    return (nFlags & nParmViewError) ? szErrorSymbol : nullptr;
}

CRect StateSymbolRectOf(const CParmViewCoordinator& parmView) {
    if (!StateSymbolOf(parmView))
        return CRect();
    return StateSymbolRect(parmView.m_rect, IsSmall(parmView));
}

void DrawStateSymbolOf(CDC* pDC, const CParmViewCoordinator& parmView) {
    if (const char* szSymbol = StateSymbolOf(parmView))
        DrawStateSymbol(pDC, szSymbol, parmView.m_rect, IsSmall(parmView));
}
