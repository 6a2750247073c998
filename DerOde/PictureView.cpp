// The application picture view, and the controller object's access to the picture of a mimic page.
#include "PictureView.h"

#include "ModuleState.h"
#include "ParmViewCoordinator.h"
#include "PlainFileName.h"
#include "RecordFields.h"
#include "Settings.h"

namespace {

// A parameter view of the mimic page key names (type name and mimic name; the position is not
// compared) that has views.
bool ShowsPage(const CParmViewCoordinator& parmView, const APPLKEY& key) {
    return FieldEquals(parmView.m_csName, key.szName) && FieldEquals(parmView.m_csMimic, key.szMimic) &&
           parmView.m_pFirstView;
}

} // namespace

CApplPicView::CApplPicView(int x, int y, float* pValue) : CObjView(x, y, pValue) {
    m_nKind = nKindPicture;
    m_rect = CRect(m_ptOrigin, CSize(1, 1));
    if (g_csApplPicDir.IsEmpty())
        g_csApplPicDir = ReadApplPicDir();
}

CString CApplPicView::GetPictureFile() {
    return m_csPicFile;
}

int CApplPicView::GetViewData(DERODEECT& obj) {
    if (!CObjView::GetViewData(obj))
        return m_pNext ? m_pNext->GetViewData(obj) : 0;
    SetField(obj.szPicture, m_csPicFile);
    return m_byViewNo;
}

BOOL CApplPicView::DrawView(CDC* pDC) {
    return m_pNext ? m_pNext->DrawView(pDC) : 0;
}

void CApplPicView::Highlight(CDC* pDC, COLORREF crTint, const VIEWSELECT& sel) {
    m_Picture.Draw(pDC, m_rect);
    CObjView::Highlight(pDC, crTint, sel);
}

void CApplPicView::RecalcSize(CWnd* pWnd) {
    const int nWidth = m_Picture.GetWidth();
    const int nHeight = m_Picture.GetHeight();
    if (nWidth > 1 || nHeight > 1)
        m_rect = CRect(m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + nWidth - 1, m_ptOrigin.y + nHeight - 1);
    else
        m_rect = CRect(m_ptOrigin, CSize(1, 1));
    if (m_pNext)
        m_pNext->RecalcSize(pWnd);
}

BOOL CApplPicView::SetPictureFile(const CString& csFile) {
    m_csPicFile = csFile;
    LoadPicture(m_csPicFile);
    return 1;
}

void CApplPicView::MoveBy(CPoint ptDelta, CWnd* pWnd, CToolTipCtrl* pToolTip, BOOL /*bForce*/) {
    m_bChanged = 1;
    const CSize szMove(ptDelta.x - 1, ptDelta.y - 1);
    m_rect.OffsetRect(szMove);
    m_ptOrigin += szMove;
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    UpdateToolTip(pWnd, pToolTip, CString());
    if (m_pNext)
        m_pNext->MoveBy(ptDelta, pWnd, pToolTip, 0);
}

BOOL CApplPicView::SetViewData(DERODEECT& obj) {
    if (CObjView::SetViewData(obj) != 1 || obj.byKind != nKindPicture)
        return 0;
    m_csPicFile = FieldText(obj.szPicture);
    LoadPicture(m_csPicFile);
    return 1;
}

int CApplPicView::AddToolTip(CWnd* /*pWnd*/, CToolTipCtrl* /*pToolTip*/, UINT /*nId*/, CString* /*pText*/) {
    return 0;
}

int CApplPicView::LoadPicture(const CString& csFile) {
    m_bChanged = 1;
    if (csFile.IsEmpty()) {
        m_Picture.Free();
        m_rect = CRect(m_ptOrigin, CSize(1, 1));
        return 1;
    }
    // The name is joined to the directory as it is, so a name that could leave the directory is
    // never opened: it counts as a file that cannot be loaded.
    if (IsPlainFileName(csFile)) {
        const CString csPath = g_csApplPicDir + csFile;
        if (m_Picture.Open(nullptr, csPath, 0) < 1)
            m_Picture.Open(nullptr, csPath, 1);
    }
    m_rect = CRect(m_ptOrigin, CSize(m_Picture.GetWidth(), m_Picture.GetHeight()));
    return 1;
}

// ---- The controller object's picture of a mimic page ------------------------------------------------

int CDerOdeect::SetApplPicFile(const APPLKEY& key, const CString& csFile) {
    int nResult = 0;
    for (CDerOdeect* pObj = this; pObj; pObj = pObj->m_pNext) {
        if (!FieldEquals(pObj->m_csName, key.szName))
            continue;
        for (CParmViewCoordinator* pParmView = pObj->m_pFirstParmView; pParmView;
             pParmView = pParmView->m_pNext) {
            if (!ShowsPage(*pParmView, key))
                continue;
            const BOOL bSet = pParmView->m_pFirstView->SetPictureFile(csFile);
            pParmView->m_bHasPicture = (bSet && !csFile.IsEmpty()) ? 1 : 0;
            nResult |= bSet;
        }
    }
    return nResult;
}

CString CDerOdeect::GetApplPicFile(const APPLKEY& key) {
    for (CDerOdeect* pObj = this; pObj; pObj = pObj->m_pNext) {
        if (!FieldEquals(pObj->m_csName, key.szName))
            continue;
        for (CParmViewCoordinator* pParmView = pObj->m_pFirstParmView; pParmView;
             pParmView = pParmView->m_pNext)
            if (ShowsPage(*pParmView, key))
                return pParmView->m_pFirstView->GetPictureFile();
    }
    return CString();
}
