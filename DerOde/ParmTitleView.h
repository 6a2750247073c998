// The title view of a parameter view: its title text above the origin and, when the parameter view
// links to another mimic, the "ShortCut" symbol. It is not part of the chain of views: the parameter
// view holds it on its own, draws it after the views and moves it with itself.
#pragma once

#include "ObjView.h"

class CParmTitleView : public CObjView {
public:
    // A view at ptOrigin without value cell; the integer is not used.
    CParmTitleView(CPoint ptOrigin, CString csTitle, int nUnused);
    ~CParmTitleView() override;

    BOOL DrawView(CDC* pDC) override;
    void RecalcSize(CWnd* pWnd) override;
    // A title view has no tool of its own. 1.
    int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) override;

    // The rectangle follows at the next size recomputation. 1.
    int SetTitle(CString csTitle);
    CString GetTitle() const;
    // nRef 0: no link.
    void SetMimicRef(unsigned short nRef, const CString& csMimic);
    unsigned short GetMimicRef(CString& csMimic) const;
    // Selects the title view when its rectangle holds (x, y) or nFlags has 0x20: 1. Else 0, and the
    // selection is cleared unless nFlags has the control key (0x8).
    int HitTest(UINT nFlags, int x, int y);

private:
    friend struct ViewAccess; // the tests' look inside (tests/derode/ViewAccess.h)

    CString m_csMimicRef;
    CSize m_sizeLinkGap{11, 0}; // room for the link symbol before the title; only the width is used
    CPoint m_ptText;            // where the title is written
    CPoint m_ptLinkOffset;      // the link symbol is drawn at the origin minus this
    WORD m_nMimicRef = 0;
    CString m_csTitle;
};
