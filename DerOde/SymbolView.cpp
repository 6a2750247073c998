// The symbol view: a symbol per value range, drawn through the module's symbol image list.
#include "SymbolView.h"

#include "RecordFields.h"

#include <platform/ImageList.h>

namespace {

constexpr int nSmallSymbol = 16;
constexpr int nLargeSymbol = 32;

} // namespace

CSymbolView::CSymbolView(int x, int y, float* pValue) : CObjView(x, y, pValue) {
    m_nKind = nKindSymbol;
}

BOOL CSymbolView::SetViewData(DERODEECT& obj) {
    if (!CObjView::SetViewData(obj) || obj.byKind != nKindSymbol)
        return 0;
    for (int i = 0; i < nSymbols; ++i) {
        const DERODESYMBOL& symbol = obj.aSymbols[i];
        m_aSymbols[i].csSymbol = FieldText(symbol.szSymbol);
        m_aSymbols[i].fFrom = symbol.fFrom;
        m_aSymbols[i].fTo = symbol.fTo;
        if (!m_aSymbols[i].csSymbol.IsEmpty())
            g_silSymbols.ReadImage(m_aSymbols[i].csSymbol);
    }
    return 1;
}

int CSymbolView::GetViewData(DERODEECT& obj) {
    if (!CObjView::GetViewData(obj))
        return m_pNext ? m_pNext->GetViewData(obj) : 0;
    for (int i = 0; i < nSymbols; ++i) {
        DERODESYMBOL& symbol = obj.aSymbols[i];
        SetField(symbol.szSymbol, m_aSymbols[i].csSymbol);
        symbol.fFrom = m_aSymbols[i].fFrom;
        symbol.fTo = m_aSymbols[i].fTo;
    }
    return m_byViewNo;
}

void CSymbolView::RecalcSize(CWnd* pWnd) {
    const int nSize = (m_nFlags & nViewSmall) ? nSmallSymbol : nLargeSymbol;
    m_rect = CRect(m_rect.TopLeft(), CSize(nSize, nSize));
    if (m_pNext)
        m_pNext->RecalcSize(pWnd);
}

int CSymbolView::ChooseSymbol() const {
    if (!m_pValue)
        return -1;
    const float fValue = *m_pValue;
    // Written so that a bound or value that does not compare (not a number) excludes nothing.
    for (int i = 0; i < nSymbols; ++i)
        if (!(fValue < m_aSymbols[i].fFrom) && !(fValue > m_aSymbols[i].fTo))
            return i;
    return -1;
}

BOOL CSymbolView::DrawView(CDC* pDC) {
    // A waiting view shows no symbol; otherwise the value chooses one, unless the test sequence runs.
    if (m_nFlags & nViewWaiting)
        m_nCurSymbol = -1;
    else if (!m_bTestMode)
        m_nCurSymbol = ChooseSymbol();
    if (pDC && m_bChanged && !m_bTracking && m_nKind != nKindNone) {
        const bool bHasValue = !m_pValue || *m_pValue != fCellNoValue;
        const bool bMarked = (m_nFlags & (nViewCrossed | nViewOutOfRange)) != 0;
        if (bHasValue && m_nCurSymbol >= 0 && m_nCurSymbol < nSymbols && !bMarked)
            g_silSymbols.Draw(pDC, m_aSymbols[m_nCurSymbol].csSymbol, m_rect.TopLeft(), ILD_TRANSPARENT,
                              (m_nFlags & nViewSmall) != 0);
        DrawTracker(pDC);
    }
    return m_pNext ? m_pNext->DrawView(pDC) : 1;
}

CRect CSymbolView::NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    // 0, 1, ... up to the last of the leading run of named entries, then none for one step.
    const int nFollowing = m_nCurSymbol + 1;
    if (nFollowing < 0 || nFollowing >= nSymbols || m_aSymbols[nFollowing].csSymbol.IsEmpty())
        m_nCurSymbol = -1;
    else
        m_nCurSymbol = nFollowing;
    return CObjView::NextTestState(pWnd, pToolTip);
}

int CSymbolView::AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) {
    RecalcSize(pWnd);
    const CString csText = pText ? *pText : ParIdText();
    return RegisterTool(pWnd, pToolTip, nId, &csText);
}
