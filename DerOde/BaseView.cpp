// The base view: what all views share, and the walks along a parameter view's chain of views.
#include "ObjView.h"

#include "Cross.h"
#include "ModuleState.h"
#include "SavedDcState.h"
#include "StateSymbol.h"
#include "Tint.h"

#include <platform/GdiObjects.h>
#include <platform/ImageList.h>

namespace {

// Description versions a view understands.
constexpr WORD nMaxVersion = 2;
// A fourth parameter byte is only allowed with these type bytes.
constexpr BYTE byFirstIndexedType = 248;
constexpr BYTE byLastIndexedType = 253;

constexpr const char* szDefaultToolText = "ZIZ Parameter View";

constexpr BYTE byAnyParameter = 0xFF;

// View numbers are bytes: a chain holds at most this many views, and no number follows the last one.
constexpr int nMaxViews = 255;
constexpr BYTE byLastViewNo = 255;

bool IsAnyParameter(BYTE by1, BYTE by2, BYTE by3) {
    return by1 == byAnyParameter && by2 == byAnyParameter && by3 == byAnyParameter;
}

} // namespace

CObjView::CObjView(int x, int y, float* pValue) : m_ptOrigin(x, y), m_pValue(pValue) {
    if (m_pValue)
        *m_pValue = fCellNoValue;
    m_rect = CRect(m_ptOrigin, CSize(1, 1));
}

CObjView::~CObjView() {
    // The rest of the chain view after view, not each view deleting its successor in turn.
    CObjView* pView = m_pNext;
    while (pView) {
        CObjView* pNext = pView->m_pNext;
        pView->m_pNext = nullptr;
        delete pView;
        pView = pNext;
    }
}

void CObjView::LayoutChain(CDC* pDC, CSize* pszLeadMax, CSize* pszTrailMax) {
    if (m_pNext)
        m_pNext->LayoutChain(pDC, pszLeadMax, pszTrailMax);
}

CString CObjView::GetPictureFile() {
    return CString();
}

int CObjView::GetViewData(DERODEECT& obj) {
    if (obj.byViewNo != m_byViewNo)
        return 0;
    obj.byParId1 = m_byParId[0];
    obj.byParId2 = m_byParId[1];
    obj.byParId3 = m_byParId[2];
    obj.byParId4 = m_byParId[3];
    obj.byParType = m_byParType;
    obj.nPosX = m_nOffsetX;
    obj.nPosY = m_nOffsetY;
    obj.byKind = static_cast<BYTE>(m_nKind);
    return 1;
}

void CObjView::Highlight(CDC* pDC, COLORREF crTint, const VIEWSELECT& sel) {
    if (m_nKind != nKindPicture) {
        const bool bAll = IsAnyParameter(sel.byParId1, sel.byParId2, sel.byParId3);
        const bool bThisOne = sel.byParId1 == m_byParId[0] && sel.byParId2 == m_byParId[1] &&
                              sel.byParId3 == m_byParId[2] && sel.szSysAdr[3] == ':' &&
                              m_rect.PtInRect(CPoint(sel.nPointX, sel.nPointY));
        if (bAll || bThisOne)
            TintRect(pDC, m_rect, crTint);
        if (m_nFlags & nViewWaiting)
            DrawStateSymbol(pDC, "InitWait", m_rect, (m_nFlags & nViewSmall) != 0);
    }
    if (m_pNext)
        m_pNext->Highlight(pDC, crTint, sel);
}

BOOL CObjView::SetPictureFile(const CString& /*csFile*/) {
    return 0;
}

void CObjView::SetTextMode(int bOn, CString* pName, CString* pSysAdr) {
    if (m_pNext)
        m_pNext->SetTextMode(bOn, pName, pSysAdr);
}

void CObjView::MoveBy(CPoint ptDelta, CWnd* pWnd, CToolTipCtrl* pToolTip, BOOL bForce) {
    m_bChanged = 1;
    // A title view keeps its place while single views are dragged.
    if (m_nKind != nKindTitle || bForce) {
        m_rect.OffsetRect(ptDelta - CSize(1, 1));
        m_ptOrigin += ptDelta;
        StoreOffsets();
        UpdateToolTip(pWnd, pToolTip, CString());
    }
    if (m_pNext)
        m_pNext->MoveBy(ptDelta, pWnd, pToolTip, 0);
}

CRect CObjView::NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    m_bChanged = 1;
    m_bTestMode = 1;
    if (m_pValue)
        *m_pValue = 0.0f;
    m_nFlags &= ~nViewWaiting;
    CRect rc = m_rect;
    rc.NormalizeRect();
    if (m_pNext)
        rc |= m_pNext->NextTestState(pWnd, pToolTip);
    return rc;
}

CObjView* CObjView::LastView(int& nViews) {
    nViews = 1;
    CObjView* pLast = this;
    for (; pLast->m_pNext; pLast = pLast->m_pNext)
        ++nViews;
    return pLast;
}

bool CObjView::HasRoomFor(const CObjView& view) {
    int nViews = 0;
    const CObjView* pLast = LastView(nViews);
    return nViews < nMaxViews && (view.m_byViewNo != 0 || pLast->m_byViewNo < byLastViewNo);
}

int CObjView::AppendView(CObjView* pView) {
    if (!pView || !HasRoomFor(*pView))
        return -1; // not linked
    int nViews = 0;
    CObjView* pLast = LastView(nViews);
    pLast->m_pNext = pView;
    const BYTE byFollowing = static_cast<BYTE>(pLast->m_byViewNo + 1);
    if (pView->m_byViewNo == 0)
        pView->m_byViewNo = byFollowing;
    else if (pView->m_byViewNo != byFollowing)
        return -1; // linked all the same
    return pView->m_byViewNo;
}

int CObjView::ReplaceView(CObjView** ppSlot, CWnd* pWnd, CToolTipCtrl* pToolTip) {
    while (ppSlot && *ppSlot && (*ppSlot)->m_byViewNo != m_byViewNo)
        ppSlot = &(*ppSlot)->m_pNext;
    if (!ppSlot || !*ppSlot)
        return -1;
    CObjView* pOld = *ppSlot;

    m_pNext = pOld->m_pNext;
    m_nOffsetX = pOld->m_nOffsetX;
    m_nOffsetY = pOld->m_nOffsetY;
    m_nToolId = pOld->m_nToolId;
    m_rect = pOld->m_rect;
    RecalcSize(pWnd);
    pOld->m_pNext = nullptr;
    delete pOld;
    *ppSlot = this;
    if (pToolTip) {
        const CRect rcTool = ToolRect();
        pToolTip->SetToolRect(pWnd, m_nToolId, &rcTool);
    }
    return m_byViewNo;
}

BOOL CObjView::UpdateToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, CString csText) {
    if (!pToolTip)
        return 1;
    // The text is this view's; the views after it get an empty one.
    if (!csText.IsEmpty())
        pToolTip->UpdateTipText(csText, pWnd, m_nToolId);
    for (const CObjView* pView = this; pView; pView = pView->m_pNext) {
        if (pView->m_bChanged) {
            const CRect rcTool = pView->ToolRect();
            pToolTip->SetToolRect(pWnd, pView->m_nToolId, &rcTool);
        }
    }
    return 1;
}

BOOL CObjView::SetViewData(DERODEECT& obj) {
    if (obj.wVersion > nMaxVersion)
        return 0;
    if (obj.byParId4 != 0 && (obj.byParType < byFirstIndexedType || obj.byParType > byLastIndexedType))
        return 0;
    m_byViewNo = obj.byViewNo;
    m_byParId[0] = obj.byParId1;
    m_byParId[1] = obj.byParId2;
    m_byParId[2] = obj.byParId3;
    m_byParId[3] = obj.byParId4;
    m_byParType = obj.byParType;
    m_nOffsetX = obj.nPosX;
    m_nOffsetY = obj.nPosY;
    // The first view always sits on the origin.
    if (m_byViewNo == 1 && (m_nOffsetX != 0 || m_nOffsetY != 0)) {
        m_nOffsetX = 0;
        m_nOffsetY = 0;
    }
    m_rect = CRect(m_ptOrigin + CSize(m_nOffsetX, m_nOffsetY), CSize(1, 1));
    m_bChanged = 1;
    return 1;
}

int CObjView::RegisterTool(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, const CString* pText) {
    const CString csText = pText ? *pText : CString(szDefaultToolText);
    if (!pToolTip)
        return 0;
    m_nToolId = nId;
    const CRect rcTool = ToolRect();
    if (!pToolTip->AddTool(pWnd, csText, &rcTool, nId))
        m_nToolId = nNoTool;
    return pToolTip->GetToolCount();
}

void CObjView::DelToolTips(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    if (!pToolTip)
        return;
    for (CObjView* pView = this; pView; pView = pView->m_pNext)
        pToolTip->DelTool(pWnd, pView->m_nToolId);
}

void CObjView::ScrollToolTips(CWnd* pWnd, CToolTipCtrl* pToolTip, CPoint ptScroll) {
    if (!pToolTip)
        return;
    for (CObjView* pView = this; pView; pView = pView->m_pNext) {
        const CRect rcTool = pView->ToolRect() - ptScroll;
        pToolTip->SetToolRect(pWnd, pView->m_nToolId, &rcTool);
    }
}

int CObjView::SetLogicRatio(const float& fX, const float& fY, CWnd* pWnd, CToolTipCtrl* pToolTip) {
    // The ratio first (the references may name it), then every tool at its newly converted place.
    const float fNewX = fX;
    const float fNewY = fY;
    g_fViewRatioX = fNewX;
    g_fViewRatioY = fNewY;
    if (pToolTip) {
        for (const CObjView* pView = this; pView; pView = pView->m_pNext) {
            const CRect rcTool = pView->ToolRect();
            pToolTip->SetToolRect(pWnd, pView->m_nToolId, &rcTool);
        }
    }
    return 1;
}

CRect CObjView::GetChainRect(CRect rc) {
    for (const CObjView* pView = this; pView; pView = pView->m_pNext)
        rc |= pView->m_rect;
    return rc;
}

void CObjView::ResetTracking() {
    for (CObjView* pView = this; pView; pView = pView->m_pNext) {
        pView->m_bChanged = 1;
        pView->m_bTracking = 0;
    }
}

void CObjView::SetStyle(UINT nStyle) {
    m_nStyle = nStyle;
    m_bChanged = 1;
}

int CObjView::DrawTracker(CDC* pDC) {
    if (!pDC || !m_bChanged || m_bTracking || m_nKind == nKindNone)
        return 1;
    const CSavedDcState saved(pDC);
    pDC->SetBkMode(TRANSPARENT);
    if (m_nFlags & nViewCrossed)
        DrawCross(pDC, m_rect);
    Draw(pDC);
    m_bChanged = 1;
    return 1;
}

CString CObjView::ParIdText() const {
    CString csText;
    csText.Format("%u : %u : %u : %u", m_byParId[0], m_byParId[1], m_byParId[2], m_byParId[3]);
    return csText;
}

void CObjView::StoreOffsets() {
    const CSize szOffset = m_rect.TopLeft() - m_ptOrigin;
    m_nOffsetX = static_cast<WORD>(szOffset.cx);
    m_nOffsetY = static_cast<WORD>(szOffset.cy);
}

CRect CObjView::ToolRect() const {
    return RealToLog(m_rect, g_fViewRatioX, g_fViewRatioY);
}
