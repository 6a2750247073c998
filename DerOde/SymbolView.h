// The symbol view (kind 0): shows a parameter as one of up to eight symbols of the symbol image list,
// the first whose value range holds the live value.
#pragma once

#include "ObjView.h"

class CSymbolView : public CObjView {
public:
    // One symbol with the value range, both ends included, for which it is shown. An empty name
    // holds no symbol.
    struct SYMBOLENTRY {
        CString csSymbol;
        float fFrom = 0.0f;
        float fTo = 0.0f;
    };
    static constexpr int nSymbols = 8;

    CSymbolView(int x, int y, float* pValue);

    // On success the view's number.
    int GetViewData(DERODEECT& obj) override;
    BOOL DrawView(CDC* pDC) override;
    void RecalcSize(CWnd* pWnd) override;
    CRect NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip) override;
    // Takes a kind-0 description and loads its symbols.
    BOOL SetViewData(DERODEECT& obj) override;
    int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) override;

private:
    friend struct ViewAccess; // the tests' look inside (tests/derode/ViewAccess.h)

    int m_nCurSymbol = -1; // the entry drawn; -1 none
    SYMBOLENTRY m_aSymbols[nSymbols];

    // The first entry whose range holds the value, or -1; without a cell none.
    int ChooseSymbol() const;
};
