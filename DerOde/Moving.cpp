// The mouse on the mimic: selection of parameter views by hit tests, drags of whole parameter views
// or of single views with the framework's rectangle tracker and its 16-unit grid, and the test
// sequences that step the views through their display states without live values.
//
// Three spaces meet here. Rectangles of parameter views and views are in mimic units; the host's mouse
// points are client coordinates of its window; client coordinates plus the element's scroll position
// are scrolled window coordinates, and those times the zoom ratio (LogToReal) are mimic units. Every
// comparison of a point with a rectangle is made in mimic units, and the tracker works in client
// coordinates, so a press, a drag and a click agree at every zoom and scroll position.
//
// The chain of controller objects and the lists of parameter views can be long, so their walks are
// loops that visit the nodes in the order a walk node by node would.
#include <DerOde.h>

#include "DragWatch.h"
#include "ModuleState.h"
#include "ObjView.h"
#include "ParmTitleView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"

#include <platform/RectTracker.h>
#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <cstdlib>
#include <vector>

namespace {

// Bits of nFlags, the key-state word of the host's mouse message.
constexpr UINT nKeyControl = 0x0008;  // add to the selection: what is not hit keeps its selection
constexpr UINT nForceSelect = 0x0020; // internal: select the title view wherever the point lies

// Bits of a parameter view's m_nFlags that the mouse sets or reads.
constexpr int nParmViewMoved = 0x0010;
constexpr int nParmViewSelected = 0x0020;
constexpr int nParmViewWarning = 0x0040;
constexpr int nNotDraggable = nParmViewWarning | nParmViewCrossed | nParmViewError;

// A drag that ends at most this far from where it started, in both directions, is a click.
constexpr int nClickSlack = 3;
// Single views with the snap flag drop onto a grid of this pitch from their origin.
constexpr int nGridPitch = 16;

// The area that Moving redraws of the rest of the chain once a parameter view took the press.
constexpr CRect rcRestOfChain(0, 0, 1600, 1200);

// TestSequences steps a parameter view when a draw of rand(), taken in the range 0 to 32767, falls
// below this: about one call in five. The platform's own range may be wider; the draw is scaled down
// to that range, so that the share stays the same.
constexpr int nRandomStepBelow = 6500;
constexpr long long nClassicRandRange = 32768;

bool RandomStep() {
    const long long nDraw = static_cast<long long>(std::rand()) * nClassicRandRange / (RAND_MAX + 1LL);
    return nDraw < nRandomStepBelow;
}

// A press at the client point pt of a window scrolled by ptScroll, in mimic units.
CPoint MimicPoint(CPoint pt, CPoint ptScroll) {
    return LogToReal(pt + ptScroll, g_fParmViewRatioX, g_fParmViewRatioY);
}

// A rectangle in mimic units as it lies in the client area of a window scrolled by ptScroll.
CRect ClientRect(const CRect& rc, const float& fRatioX, const float& fRatioY, CPoint ptScroll) {
    return RealToLog(rc, fRatioX, fRatioY) - ptScroll;
}

void InvalidateClient(CWnd* pWnd, const CRect& rcClient) {
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->InvalidateRect(&rcClient, FALSE);
}

WORD Low16(LONG n) {
    return static_cast<WORD>(static_cast<DWORD>(n));
}

// ---- Selection ------------------------------------------------------------------------------------

void Select(CParmViewCoordinator& parmView) {
    parmView.m_nFlags |= nParmViewSelected;
    parmView.m_nStyle |= CRectTracker::dottedLine;
}

void Deselect(CParmViewCoordinator& parmView) {
    parmView.m_nFlags &= ~nParmViewSelected;
    parmView.m_nStyle &= ~static_cast<UINT>(CRectTracker::dottedLine);
}

// The hit test of one parameter view, given the result of the parameter views behind it in the list.
int HitOne(CParmViewCoordinator& parmView, UINT nFlags, int x, int y, APPLKEY* pKey, int nBehind) {
    CParmTitleView* pTitle = parmView.m_pTitleView;
    if (nBehind == 0 &&
        (parmView.m_rect.PtInRect(CPoint(x, y)) || (pTitle && pTitle->HitTest(nFlags, x, y)))) {
        Select(parmView);
        if (pTitle)
            pTitle->HitTest(nFlags | nForceSelect, x, y);
        parmView.m_bChanged = 1;
        SetIdentityField(pKey->szName, parmView.m_csName);
        SetIdentityField(pKey->szMimic, parmView.m_csMimic);
        pKey->nPosX = parmView.m_nPosX;
        pKey->nPosY = parmView.m_nPosY;
        return 1;
    }
    if (nFlags & nKeyControl)
        return nBehind;
    if (pTitle)
        pTitle->HitTest(0, x, y);
    Deselect(parmView);
    parmView.m_bChanged = 1;
    return nBehind;
}

// HitTest on the parameter views after parmView, with a key nobody reads: only the marks change.
void HitRestOfList(CParmViewCoordinator& parmView, CPoint ptMimic) {
    if (!parmView.m_pNext)
        return;
    APPLKEY scratch{};
    parmView.m_pNext->HitTest(0, ptMimic.x, ptMimic.y, &scratch);
}

// ---- Moving ---------------------------------------------------------------------------------------

// Moves the views of a chain (or a title view) by exactly szDelta, rectangles and origins alike.
// MoveBy moves a rectangle one unit less than it is told, and the origin of every view but a picture
// view by the full amount; told one unit more than the displacement, it moves every rectangle by the
// displacement, and each origin is then put where the displacement takes it, so that every offset
// from the origin reads as before and a reloaded mimic shows its views where they were dropped.
void MoveWithParmView(CObjView* pFirst, CSize szDelta, CWnd* pWnd, CToolTipCtrl* pToolTip, BOOL bForce) {
    struct Place {
        CPoint ptRect;
        CPoint ptOrigin;
    };
    std::vector<Place> places;
    for (const CObjView* pView = pFirst; pView; pView = pView->Next())
        places.push_back({pView->m_rect.TopLeft(), pView->m_ptOrigin});
    pFirst->MoveBy(CPoint(szDelta) + CSize(1, 1), pWnd, pToolTip, bForce);
    auto place = places.begin();
    for (CObjView* pView = pFirst; pView && place != places.end(); pView = pView->Next(), ++place) {
        // A view that stayed where it was (a title view without force) is left as it is.
        if (pView->m_rect.TopLeft() == place->ptRect && pView->m_ptOrigin == place->ptOrigin)
            continue;
        pView->m_ptOrigin = place->ptOrigin + szDelta;
        const CSize szOffset = pView->m_rect.TopLeft() - pView->m_ptOrigin;
        pView->m_nOffsetX = Low16(szOffset.cx);
        pView->m_nOffsetY = Low16(szOffset.cy);
    }
}

// The parameter view's tool at its rectangle in the client area of the scrolled window.
void PlaceParmViewTool(const CParmViewCoordinator& parmView, CWnd* pWnd, CToolTipCtrl* pToolTip,
                       CPoint ptScroll) {
    if (!pToolTip || parmView.m_nToolId == -1)
        return;
    const CRect rcTool = ClientRect(parmView.m_rect, g_fParmViewRatioX, g_fParmViewRatioY, ptScroll);
    pToolTip->SetToolRect(pWnd, static_cast<UINT>(parmView.m_nToolId), &rcTool);
}

// The parameter view takes a press at ptMimic unless it is being dragged already or carries a
// warning, error or cross.
bool TakesPress(const CParmViewCoordinator& parmView, CPoint ptMimic) {
    if (parmView.m_bMoving || (parmView.m_nFlags & nNotDraggable))
        return false;
    return parmView.m_rect.PtInRect(ptMimic) ||
           (parmView.m_pTitleView && parmView.m_pTitleView->m_rect.PtInRect(ptMimic));
}

// The distances in 64 bits: at an extreme zoom the rectangles lie near the ends of the coordinate
// range, where a difference of two of them does not fit an int.
bool WithinClickSlack(const CRect& rcEnd, const CRect& rcStart) {
    return std::llabs(static_cast<long long>(rcEnd.top) - rcStart.top) <= nClickSlack &&
           std::llabs(static_cast<long long>(rcEnd.left) - rcStart.left) <= nClickSlack;
}

// The drag of a parameter view that took the press: 1 when it moved, 0 for a click (then *pPoint is
// (-1, -1)).
int DragParmView(CParmViewCoordinator& parmView, CWnd* pWnd, UINT nFlags, CPoint* pPoint, CPoint ptScroll,
                 CToolTipCtrl* pToolTip) {
    const float& fRatioX = g_fParmViewRatioX;
    const float& fRatioY = g_fParmViewRatioY;
    const CPoint ptMimic = MimicPoint(*pPoint, ptScroll);
    CParmTitleView* pTitle = parmView.m_pTitleView;
    parmView.m_bMoving = 1;

    // A press on the title view drags the title view's rectangle, else the parameter view's.
    const bool bTitleDragged = pTitle && pTitle->HitTest(nFlags, ptMimic.x, ptMimic.y) == 1;
    const CRect rcDragged = bTitleDragged ? pTitle->m_rect : parmView.m_rect;
    CRectTracker tracker;
    tracker.m_rect = ClientRect(rcDragged, fRatioX, fRatioY, ptScroll);
    tracker.m_nStyle = bTitleDragged ? pTitle->m_nStyle : parmView.m_nStyle;
    const CRect rcStart = tracker.m_rect;
    const CRect rcOld = parmView.m_rect;
    CRect rcOldTrue;
    parmView.GetTrueRect(&rcOldTrue);

    const CDragWatch watch(pToolTip);
    const BOOL bChanged = tracker.Track(pWnd, *pPoint, FALSE, nullptr);
    if (watch.Lost())
        return 0; // the parameter view went while the tracker ran
    pToolTip = watch.ToolTip();
    if (!bChanged || parmView.m_nToolId == -1 || WithinClickSlack(tracker.m_rect, rcStart)) {
        parmView.m_bMoving = 0;
        Deselect(parmView);
        parmView.m_bChanged = 1;
        HitRestOfList(parmView, ptMimic);
        *pPoint = CPoint(-1, -1);
        return 0;
    }

    if (bTitleDragged) {
        const CPoint ptDrop = LogToReal(tracker.m_rect.TopLeft() + ptScroll, fRatioX, fRatioY);
        parmView.m_rect.OffsetRect(ptDrop - rcDragged.TopLeft());
    } else {
        parmView.m_rect = LogToReal(tracker.m_rect + ptScroll, fRatioX, fRatioY);
    }
    parmView.m_nFlags |= nParmViewSelected | nParmViewMoved;
    parmView.m_nStyle |= CRectTracker::dottedLine;
    if (pTitle)
        pTitle->HitTest(nFlags | nForceSelect, ptMimic.x, ptMimic.y);
    parmView.m_bChanged = 1;

    // The displacement of the parameter view's own rectangle, whatever frame the tracker style adds.
    const CSize szDelta = parmView.m_rect.TopLeft() - rcOld.TopLeft();
    if (parmView.m_pFirstView)
        MoveWithParmView(parmView.m_pFirstView, szDelta, pWnd, pToolTip, 0);
    if (pTitle) {
        InvalidateClient(pWnd, ClientRect(pTitle->m_rect, fRatioX, fRatioY, ptScroll));
        MoveWithParmView(pTitle, szDelta, pWnd, pToolTip, 1);
    }
    parmView.RecalcLayout(pWnd, pToolTip);
    PlaceParmViewTool(parmView, pWnd, pToolTip, ptScroll);
    parmView.m_nPosX = Low16(parmView.m_rect.left);
    parmView.m_nPosY = Low16(parmView.m_rect.top);
    parmView.m_bMoving = 0;

    HitRestOfList(parmView, ptMimic);
    InvalidateClient(pWnd, ClientRect(rcOldTrue, fRatioX, fRatioY, ptScroll));
    return 1;
}

// Keeps a dropped view inside its parameter view: not left of and not above the origin.
void KeepInside(CObjView& view) {
    CRect& rc = view.m_rect;
    if (rc.left < view.m_ptOrigin.x)
        rc.OffsetRect(view.m_ptOrigin.x - rc.left, 0);
    if (rc.top < view.m_ptOrigin.y)
        rc.OffsetRect(0, view.m_ptOrigin.y - rc.top);
}

// The correction onto the grid for an edge nFromOrigin units from the origin: back to the line below
// for a remainder under half the pitch, else forward to the next line.
int GridCorrection(int nFromOrigin) {
    const int nRemainder = nFromOrigin % nGridPitch; // with the sign of nFromOrigin
    if (nRemainder == 0)
        return 0;
    return nRemainder < nGridPitch / 2 ? -nRemainder : nGridPitch - nRemainder;
}

void SnapToGrid(CObjView& view) {
    CRect& rc = view.m_rect;
    // The first view of a parameter view always sits on the origin.
    if (view.m_byViewNo == 1)
        rc.OffsetRect(view.m_ptOrigin - rc.TopLeft());
    rc.OffsetRect(GridCorrection(rc.left - view.m_ptOrigin.x), GridCorrection(rc.top - view.m_ptOrigin.y));
}

// The drag of one view on its own: true when the tracker moved it.
bool DragView(CObjView& view, CWnd* pWnd, CPoint ptPress, CPoint ptScroll, CToolTipCtrl* pToolTip) {
    const float& fRatioX = g_fViewRatioX;
    const float& fRatioY = g_fViewRatioY;
    CRect rcOldTrue;
    view.GetTrueRect(&rcOldTrue);
    CRectTracker tracker;
    tracker.m_rect = ClientRect(view.m_rect, fRatioX, fRatioY, ptScroll);
    tracker.m_nStyle = view.m_nStyle;
    const CDragWatch watch(pToolTip);
    if (!tracker.Track(pWnd, ptPress, FALSE, nullptr) || watch.Lost())
        return false;
    pToolTip = watch.ToolTip();

    const CPoint ptDrop = LogToReal(tracker.m_rect.TopLeft() + ptScroll, fRatioX, fRatioY);
    view.m_rect.OffsetRect(ptDrop - view.m_rect.TopLeft());
    view.m_bChanged = 1;
    KeepInside(view);
    if (view.m_nFlags & nViewSnapToGrid)
        SnapToGrid(view);
    view.UpdateToolTip(pWnd, pToolTip, CString());
    const CSize szOffset = view.m_rect.TopLeft() - view.m_ptOrigin;
    view.m_nOffsetX = Low16(szOffset.cx);
    view.m_nOffsetY = Low16(szOffset.cy);
    InvalidateClient(pWnd, ClientRect(rcOldTrue, fRatioX, fRatioY, ptScroll));
    return true;
}

// ---- Test sequences -------------------------------------------------------------------------------

CRect TestStep(CParmViewCoordinator& parmView, CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nTest) {
    CRect rc(0, 0, 0, 0);
    if (parmView.m_pFirstView && (nTest == 0 || RandomStep())) {
        rc |= parmView.m_pFirstView->NextTestState(pWnd, pToolTip);
        parmView.m_bChanged = 1;
    }
    if (parmView.m_pTitleView)
        rc |= parmView.m_pTitleView->NextTestState(pWnd, pToolTip);
    return rc;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Title view

int CParmTitleView::HitTest(UINT nFlags, int x, int y) {
    if (m_rect.PtInRect(CPoint(x, y)) || (nFlags & nForceSelect)) {
        m_nFlags |= nViewSelected;
        m_nStyle |= dottedLine;
        m_bChanged = 1;
        return 1;
    }
    if (nFlags & nKeyControl)
        return 0;
    m_nFlags &= ~nViewSelected;
    m_nStyle &= ~static_cast<UINT>(dottedLine);
    m_bChanged = 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Single views

int CObjView::TrackView(CWnd* pWnd, UINT /*nFlags*/, CPoint* pPoint, CPoint* pScroll,
                        CToolTipCtrl* pToolTip) {
    // The views passed on the way stay marked as tracking until the chain is through, as they would
    // while the press is handed on view by view.
    const CDragWatch watch(pToolTip);
    int nResult = 0;
    CObjView* pLast = this;
    for (CObjView* pView = this; pView; pView = pView->m_pNext) {
        pLast = pView;
        pView->m_bTracking = 1;
        // A picture view moves only with its parameter view.
        const bool bDragged =
            pView->m_nKind != nKindPicture && DragView(*pView, pWnd, *pPoint, *pScroll, watch.ToolTip());
        if (watch.Lost())
            return 0; // the views went while the tracker ran
        if (bDragged) {
            nResult = 1;
            break;
        }
    }
    for (CObjView* pView = this;; pView = pView->m_pNext) {
        pView->m_bTracking = 0;
        if (pView == pLast)
            break;
    }
    return nResult;
}

// ---------------------------------------------------------------------------------------------------
// Parameter views

int CParmViewCoordinator::HitTest(UINT nFlags, int x, int y, APPLKEY* pKey) {
    // The tail of the list is asked first, so the parameter view created last wins where several
    // overlap.
    std::vector<CParmViewCoordinator*> list;
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext)
        list.push_back(pView);
    int nResult = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        nResult = HitOne(**it, nFlags, x, y, pKey, nResult);
    return nResult;
}

int CParmViewCoordinator::MoveParmView(CWnd* pWnd, UINT nFlags, CPoint* pPoint, int nScrollX, int nScrollY,
                                       CToolTipCtrl* pToolTip, CDC* /*pDC*/) {
    const CPoint ptScroll(nScrollX, nScrollY);
    const CPoint ptMimic = MimicPoint(*pPoint, ptScroll);
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (TakesPress(*pView, ptMimic))
            return DragParmView(*pView, pWnd, nFlags, pPoint, ptScroll, pToolTip);
        Deselect(*pView);
        pView->m_bChanged = 1;
    }
    return 0;
}

int CParmViewCoordinator::MoveViews(CWnd* pWnd, UINT nFlags, CPoint* pPoint, CPoint* pScroll,
                                    CToolTipCtrl* pToolTip, CDC* /*pDC*/) {
    // The first parameter view whose view takes the press wins; those passed on the way stay marked as
    // moving until it is through.
    const CDragWatch watch(pToolTip);
    int nResult = 0;
    CParmViewCoordinator* pLast = this;
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        pLast = pView;
        pView->m_bMoving = 1;
        const bool bTracked = pView->m_pFirstView &&
                              pView->m_pFirstView->TrackView(pWnd, nFlags, pPoint, pScroll, watch.ToolTip());
        if (watch.Lost())
            return 0; // the parameter views went while the tracker ran
        if (!bTracked)
            continue;
        pToolTip = watch.ToolTip();
        const CRect rcOld = pView->m_rect;
        pView->RecalcLayout(pWnd, pToolTip);
        PlaceParmViewTool(*pView, pWnd, pToolTip, *pScroll);
        pView->m_nPosX = Low16(pView->m_rect.left);
        pView->m_nPosY = Low16(pView->m_rect.top);
        if (CParmTitleView* pTitle = pView->m_pTitleView) {
            InvalidateClient(pWnd,
                             ClientRect(pTitle->m_rect, g_fParmViewRatioX, g_fParmViewRatioY, *pScroll));
            // Without force the title view keeps its place.
            MoveWithParmView(pTitle, pView->m_rect.TopLeft() - rcOld.TopLeft(), pWnd, pToolTip, 0);
        }
        nResult = 1;
        break;
    }
    for (CParmViewCoordinator* pView = this;; pView = pView->m_pNext) {
        pView->m_bMoving = 0;
        if (pView == pLast)
            break;
    }
    return nResult;
}

CRect CParmViewCoordinator::TestSequences(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nTest) {
    CRect rc(0, 0, 0, 0);
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext)
        rc |= TestStep(*pView, pWnd, pToolTip, nTest);
    return rc;
}

// ---------------------------------------------------------------------------------------------------
// Controller chain

void CDerOdeect::SetMoveParmView(int bMove) {
    m_bMoveParmView = bMove;
    if (bMove == 1)
        m_bMoveViews = 0;
}

void CDerOdeect::SetMoveViews(int bMove) {
    m_bMoveViews = bMove;
    if (bMove == 1)
        m_bMoveParmView = 0;
}

int CDerOdeect::GetMouseHit(UINT nFlags, CPoint point, APPLKEY& key) {
    // The tail of the chain is asked first: the elements are visited from the last back to this one,
    // each with the result of those behind it.
    std::vector<CDerOdeect*> chain;
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        chain.push_back(pElement);
    int nResult = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        CDerOdeect& element = **it;
        if (!element.m_pFirstParmView)
            continue;
        const CPoint ptMimic = MimicPoint(point, element.m_ptScroll);
        if (nResult == 0) {
            nResult = element.m_pFirstParmView->HitTest(nFlags, ptMimic.x, ptMimic.y, &key);
            if (nResult != 0) {
                SetIdentityField(key.szSysAdr, element.m_csSysAdr);
                element.m_pFirstParmView->MarkForRedraw(m_pWnd);
            }
        } else {
            // Hit behind this element: only the selection marks change here.
            APPLKEY scratch{};
            element.m_pFirstParmView->HitTest(nFlags, ptMimic.x, ptMimic.y, &scratch);
        }
    }
    return nResult;
}

int CDerOdeect::Moving(CWnd* pWnd, UINT nFlags, CPoint point, CDC* pDC) {
    // The chain is walked from this element; the first element whose parameter view takes the press
    // ends the walk.
    const CDragWatch watch;
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        CPoint ptCopy = point;
        int nResult = 0;
        if (m_bMoveParmView) {
            if (pElement->m_pFirstParmView)
                nResult = pElement->m_pFirstParmView->MoveParmView(
                    pWnd, nFlags, &ptCopy, pElement->m_ptScroll.x, pElement->m_ptScroll.y, m_pToolTip, pDC);
        } else if (m_bMoveViews && pElement->m_pFirstParmView) {
            nResult = pElement->m_pFirstParmView->MoveViews(pWnd, nFlags, &point, &pElement->m_ptScroll,
                                                            m_pToolTip, pDC);
        }
        if (watch.Lost())
            return 0; // the chain went while the tracker ran, this element perhaps with it
        if (nResult == 0 && ptCopy.x != -1 && ptCopy.y != -1) {
            if (!m_bMoveParmView && !m_bMoveViews)
                return 0;
            continue;
        }
        // Something here took the press: the rest of the chain loses its selection and is redrawn.
        if (CDerOdeect* pRest = pElement->m_pNext) {
            APPLKEY scratch{};
            pRest->GetMouseHit(0, point, scratch);
            pRest->DrawZiz(pDC, rcRestOfChain);
        }
        return nResult;
    }
    return 0;
}

CRect CDerOdeect::TestViewSequences(CWnd* pWnd, UINT nTest) {
    CRect rc(0, 0, 0, 0);
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (pElement->m_pFirstParmView)
            rc |= pElement->m_pFirstParmView->TestSequences(pWnd, m_pToolTip, nTest);
    return rc;
}
