// The application picture view (kind 3): a bitmap file of the application picture directory shown as
// part of a parameter view. It shows no value and registers no tool, and it moves only with its
// parameter view.
#pragma once

#include "ObjView.h"
#include "Picture.h"

class CApplPicView : public CObjView {
public:
    // The 1 x 1 rectangle at the origin; reads the picture directory from the settings while the
    // module has none.
    CApplPicView(int x, int y, float* pValue);

    CString GetPictureFile() override;
    // On success the view's number, with szPicture holding the file name (cut to what it holds).
    int GetViewData(DERODEECT& obj) override;
    BOOL DrawView(CDC* pDC) override;
    // Draws the picture with the view's rectangle, then hands the call on.
    void Highlight(CDC* pDC, COLORREF crTint, const VIEWSELECT& sel) override;
    // From the origin to one pixel short of the picture's far edges; 1 x 1 for a picture of at most
    // one pixel each way.
    void RecalcSize(CWnd* pWnd) override;
    // Stores the name and loads the picture. Always 1.
    BOOL SetPictureFile(const CString& csFile) override;
    // The rectangle and the origin move together by ptDelta - (1, 1): the picture stays on its origin.
    void MoveBy(CPoint ptDelta, CWnd* pWnd, CToolTipCtrl* pToolTip, BOOL bForce) override;
    // Takes a kind-3 description and loads its picture; 0 for any other kind.
    BOOL SetViewData(DERODEECT& obj) override;
    int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) override;

    // An empty name releases the picture; any other is loaded from the picture directory, by the
    // palette path first and then as a bitmap. A name that cannot be loaded, or that could reach
    // outside the directory, leaves the picture held. The rectangle then covers the picture from the
    // origin. Always 1.
    int LoadPicture(const CString& csFile);

private:
    friend struct ViewAccess; // the tests' look inside (tests/derode/ViewAccess.h)

    CString m_csPicFile; // relative to the picture directory, as last set
    CPicture m_Picture;
};
