// Drawing the controller chain on the host's context: parameter view by parameter view, the views or
// the state symbol that stands in for them, the selection tint, the frame, the title view and the
// cross. Also the change marking, the size of the whole mimic and the scroll notification.
//
// A parameter view that has not changed and lies outside the clip rectangle costs nothing but the
// test; sizes are recomputed only for changed parameter views. The chain and the lists of parameter
// views can be long, so every walk here is a loop in the order of a walk node by node.
#include <DerOde.h>

#include "Cross.h"
#include "ModuleState.h"
#include "ObjView.h"
#include "ParmViewCoordinator.h"
#include "StateSymbol.h"
#include "Tint.h"

#include <platform/DC.h>
#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <cstring>

namespace {

// Views of a parameter view with a picture are highlighted in this colour while it is selected.
constexpr COLORREF crPictureHighlight = 0xFFC0C0;

// The selected bit of a parameter view's m_nFlags.
constexpr int nParmViewSelected = 0x0020;

// The views, or the state symbol that stands in for them; the views' result, else 0.
int DrawContent(CDC* pDC, const CParmViewCoordinator& parmView) {
    if (parmView.m_pFirstView && parmView.m_bHasPicture) {
        // Every view is selected while the parameter view is; an all-zero selector selects none.
        VIEWSELECT sel{};
        if (parmView.m_nFlags & nParmViewSelected)
            std::memset(&sel, 0xFF, sizeof sel);
        parmView.m_pFirstView->Highlight(pDC, crPictureHighlight, sel);
    }
    if (ShowsViews(parmView))
        return parmView.m_pFirstView->DrawView(pDC);
    DrawStateSymbolOf(pDC, parmView);
    return 0;
}

// Draws one parameter view unless it is being dragged, or unchanged outside the clip rectangle.
int DrawParmView(CParmViewCoordinator& parmView, CWnd* pWnd, CDC* pDC, CToolTipCtrl* pToolTip,
                 const CRect& rcClip) {
    if (parmView.m_bMoving)
        return 0; // the moving logic draws it
    CRect rcMeet;
    if (!parmView.m_bChanged && !rcMeet.IntersectRect(&parmView.m_rect, &rcClip))
        return 0;

    if (parmView.m_pFirstView && parmView.m_bChanged) {
        parmView.m_pFirstView->RecalcSize(pWnd);
        parmView.m_pFirstView->UpdateToolTip(pWnd, pToolTip, CString());
        parmView.RecalcLayout(pWnd, pToolTip);
    }
    if ((parmView.m_nFlags & nParmViewSelected) && !parmView.m_bHasPicture)
        TintRect(pDC, parmView.m_rect, crSelectionTint);

    const int nResult = DrawContent(pDC, parmView);

    parmView.Draw(pDC);
    if (parmView.m_pTitleView) {
        parmView.m_pTitleView->RecalcSize(pWnd);
        parmView.m_pTitleView->DrawView(pDC);
    }
    if (parmView.m_nFlags & nParmViewCrossed)
        DrawCross(pDC, parmView.m_rect);
    parmView.m_bChanged = 0;
    return nResult;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Drawing

int CDerOdeect::DrawZiz(CDC* pDC, const CRect& rcClip) {
    if (!pDC)
        return 0;
    pDC->SetBkMode(TRANSPARENT);
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->DrawParmViews(m_pWnd, pDC, m_pToolTip, rcClip);
    return 1;
}

int CDerOdeect::DrawZiz(CDC* pDC, int /*nUnused*/) {
    // The visible part of the mimic: the client area moved by the scroll position. Without a window
    // only changed parameter views are drawn.
    CRect rcClip(0, 0, 0, 0);
    if (m_pWnd && m_pWnd->GetSafeHwnd()) {
        m_pWnd->GetClientRect(&rcClip);
        rcClip.OffsetRect(m_pWnd->GetScrollPos(SB_HORZ), m_pWnd->GetScrollPos(SB_VERT));
    }
    return DrawZiz(pDC, rcClip);
}

int CParmViewCoordinator::DrawParmViews(CWnd* pWnd, CDC* pDC, CToolTipCtrl* pToolTip, const CRect& rcClip) {
    int nResult = 0;
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext)
        nResult += DrawParmView(*pView, pWnd, pDC, pToolTip, rcClip);
    return nResult;
}

void CDerOdeect::RedrawObj(CWnd* pWnd) {
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->MarkForRedraw(pWnd);
}

// ---------------------------------------------------------------------------------------------------
// Size of the mimic

CRect CDerOdeect::GetMinMimicSize() {
    CRect rcMimic(0, 0, 0, 0);
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (pElement->m_pFirstParmView) {
            const CRect rcElement = pElement->m_pFirstParmView->GetMinMimicSize(m_pWnd, m_pToolTip);
            rcMimic.UnionRect(&rcMimic, &rcElement);
        }
    return rcMimic;
}

CRect CParmViewCoordinator::GetMinMimicSize(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    CRect rcList(0, 0, 0, 0);
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (pView->m_bChanged)
            pView->RecalcLayout(pWnd, pToolTip);
        CRect rcView = pView->m_rect;
        if (pView->m_pTitleView) {
            CRect rcTitle;
            pView->m_pTitleView->GetTrueRect(&rcTitle);
            rcView.UnionRect(&rcView, &rcTitle);
        }
        rcList.UnionRect(&rcList, &rcView);
    }
    return rcList;
}

// ---------------------------------------------------------------------------------------------------
// Scrolling

void CDerOdeect::NewScrollPos(CPoint pt) {
    // An element that is at the position already ends the walk: the elements behind it were told too.
    for (CDerOdeect* pElement = this; pElement && pElement->m_ptScroll != pt; pElement = pElement->m_pNext) {
        pElement->m_ptScroll = pt;
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->NewScrollPos(pt, m_pWnd, m_pToolTip);
        if (m_pToolTip)
            m_pToolTip->Activate(TRUE);
    }
}

void CParmViewCoordinator::NewScrollPos(CPoint pt, CWnd* pWnd, CToolTipCtrl* pToolTip) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        // A parameter view without a tool has nothing to move; registering one for it would give the
        // control a tool with id -1, which is also the id of every view without a tool.
        if (pToolTip && pView->m_nToolId != -1) {
            const CRect rcTool = RealToLog(pView->m_rect, g_fParmViewRatioX, g_fParmViewRatioY) - pt;
            const UINT nId = static_cast<UINT>(pView->m_nToolId);
            CString csText;
            pToolTip->GetText(csText, pWnd, nId);
            pToolTip->DelTool(pWnd, nId);
            pToolTip->AddTool(pWnd, csText, &rcTool, nId);
        }
        if (pToolTip)
            pToolTip->Activate(TRUE);
        if (pWnd && pWnd->GetSafeHwnd())
            pWnd->InvalidateRect(nullptr, FALSE);
        if (pView->m_pFirstView)
            pView->m_pFirstView->ScrollToolTips(pWnd, pToolTip, pt);
    }
}
