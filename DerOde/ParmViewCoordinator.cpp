// The parameter view coordinator: identity, rectangle, tool and title view of one parameter view, and
// the walks along a controller object's list of parameter views.
#include "ParmViewCoordinator.h"

#include "DragWatch.h"
#include "ModuleState.h"
#include "ObjView.h"
#include "RecordFields.h"

#include <platform/ToolTip.h>

namespace {

// The tooltip text of a parameter view: the address, one blank and the mimic name; an address text
// that begins with "2" (such as "255:255") is left out.
CString ToolText(const APPLKEY& key, const CString& csMimic) {
    if (key.szSysAdr[0] == '2')
        return csMimic;
    return FieldText(key.szSysAdr) + " " + csMimic;
}

// The size of a parameter view without views that is crossed out or in error.
constexpr int nStateSymbolSize = 32;

} // namespace

CParmViewCoordinator::CParmViewCoordinator(const APPLKEY& key, CWnd* pWnd, CToolTipCtrl* pToolTip,
                                           int* pToolCount)
    : m_nPosY(key.nPosY), m_nPosX(key.nPosX), m_csName(FieldText(key.szName)),
      m_csMimic(FieldText(key.szMimic)) {
    m_rect = CRect(CPoint(m_nPosX, m_nPosY), CSize(1, 1));
    // Without a control (or a counter) the parameter view has no tool and no title view.
    if (!pToolTip || !pToolCount)
        return;
    const CString csText = ToolText(key, m_csMimic);
    const int nId = ++*pToolCount;
    const CRect rcTool = RealToLog(m_rect, g_fParmViewRatioX, g_fParmViewRatioY);
    // A failed registration leaves the counter incremented, and neither a tool nor a title view.
    if (!pToolTip->AddTool(pWnd, csText, &rcTool, static_cast<UINT>(nId)))
        return;
    m_nToolId = nId;
    m_pTitleView = new CParmTitleView(m_rect.TopLeft(), CString(), 0);
}

CParmViewCoordinator::~CParmViewCoordinator() {
    if (m_bMoving)
        CDragWatch::NoteLoss();
    // The rest of the list goes first, from its last parameter view to its first, as a recursive
    // deletion would; a loop, so that a long list cannot exhaust the stack.
    CParmViewCoordinator* pReversed = nullptr;
    for (CParmViewCoordinator* pView = m_pNext; pView;) {
        CParmViewCoordinator* pFollowing = pView->m_pNext;
        pView->m_pNext = pReversed;
        pReversed = pView;
        pView = pFollowing;
    }
    m_pNext = nullptr;
    while (pReversed) {
        CParmViewCoordinator* pFollowing = pReversed->m_pNext;
        pReversed->m_pNext = nullptr;
        delete pReversed;
        pReversed = pFollowing;
    }
    delete m_pFirstView;
    m_pFirstView = nullptr;
    delete m_pTitleView;
    m_pTitleView = nullptr;
}

bool CParmViewCoordinator::HasIdentity(const APPLKEY& key) const {
    return m_nPosX == key.nPosX && m_nPosY == key.nPosY && FieldEquals(m_csName, key.szName) &&
           FieldEquals(m_csMimic, key.szMimic);
}

int CParmViewCoordinator::CreateParmView(const APPLKEY& key, CWnd* pWnd, CToolTipCtrl* pToolTip,
                                         int* pToolCount) {
    int nFollowing = 1;
    for (CParmViewCoordinator* pView = this;; pView = pView->m_pNext, ++nFollowing) {
        if (pView->HasIdentity(key))
            return -3;
        if (!pView->m_pNext) {
            pView->m_pNext = new CParmViewCoordinator(key, pWnd, pToolTip, pToolCount);
            pView->m_pNext->SetBoolText(g_csParmViewOn, g_csParmViewOff);
            return nFollowing;
        }
    }
}

CParmViewCoordinator* CParmViewCoordinator::FindParmView(const APPLKEY& key) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext)
        if (pView->HasIdentity(key))
            return pView;
    return nullptr;
}

void CParmViewCoordinator::RecalcLayout(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    if (m_pFirstView) {
        const CRect rcViews = m_pFirstView->GetChainRect(CRect(m_rect.TopLeft(), CSize(1, 1)));
        if (rcViews == m_rect)
            return;
        m_rect = rcViews;
        if (pToolTip) {
            const CRect rcTool = RealToLog(m_rect, g_fParmViewRatioX, g_fParmViewRatioY);
            pToolTip->SetToolRect(pWnd, static_cast<UINT>(m_nToolId), &rcTool);
        }
        m_bChanged = 1;
        return;
    }
    if (m_nFlags & (nParmViewError | nParmViewCrossed)) {
        m_rect = CRect(CPoint(m_nPosX, m_nPosY), CSize(nStateSymbolSize, nStateSymbolSize));
        m_bChanged = 1;
    }
}

int CParmViewCoordinator::RemoveTools(CWnd* pWnd, CToolTipCtrl* pToolTip, int bAll) {
    if (!pToolTip)
        return 0;
    for (CParmViewCoordinator* pView = this; pView; pView = bAll ? pView->m_pNext : nullptr) {
        pToolTip->DelTool(pWnd, static_cast<UINT>(pView->m_nToolId));
        if (pView->m_pFirstView)
            pView->m_pFirstView->DelToolTips(pWnd, pToolTip);
    }
    return 1;
}

void CParmViewCoordinator::MarkForRedraw(CWnd* /*pWnd*/) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        pView->m_bChanged = 1;
        for (CObjView* pObjView = pView->m_pFirstView; pObjView; pObjView = pObjView->Next())
            pObjView->m_bChanged = 1;
        if (pView->m_pTitleView)
            pView->m_pTitleView->m_bChanged = 1;
    }
}
