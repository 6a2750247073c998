// View creation and modification: a view description travels along the controller chain to the
// element with the key's address, registers its parameter there, and along that element's list of
// parameter views to the one with the description's mimic name, which makes the view class for the
// description's kind, numbers, links and lays it out. Also replacing and reading back views, frames,
// and the text mode of the settings.
//
// The chain and the lists of parameter views can be long, so their walks are loops that visit the
// nodes in the order a walk node by node would.
#include <DerOde.h>

#include "ChainIndex.h"
#include "ModuleState.h"
#include "ObjView.h"
#include "ParmViewCoordinator.h"
#include "PictureView.h"
#include "RecordFields.h"
#include "Settings.h"
#include "SharedToolTip.h"
#include "SymbolView.h"
#include "TextView.h"

#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <cstring>
#include <new>

namespace {

constexpr const char* kEmptyName = "EmptyZiz";

// Failures while AddNewParmView makes the shared tooltip control (MakeSharedToolTip), the parameter
// view and checks the tooltip bookkeeping; raised and turned into 0.
constexpr const char* kParmViewAllocFailed =
    "Cannot create new CParmViewCoordinator in CDerOdeect::AddNewParmView()";
constexpr const char* kNoToolTipToCount = "Cannot check ToolTipCount, because m_pToolTip is NULL";
constexpr const char* kToolCountOutOfSync = "The tooltip count and the tooltip->GetToolCount are out of sync";

// The view class made for a description's kind, at the parameter view's origin with the parameter's
// value cell; null for a kind without a view class (kind 2, the title view, is handled by the callers).
CObjView* MakeViewForKind(BYTE byKind, CPoint ptOrigin, float* pCell) {
    switch (byKind) {
    case nKindSymbol:
        return new CSymbolView(ptOrigin.x, ptOrigin.y, pCell);
    case nKindText:
        return new CTextView(ptOrigin.x, ptOrigin.y, pCell);
    case nKindPicture:
        return new CApplPicView(ptOrigin.x, ptOrigin.y, pCell);
    default:
        return nullptr;
    }
}

// The chain of views lays its texts out from its first view, with accumulators starting at (0, 0).
void LayoutViews(CObjView* pFirstView, CDC* pDC) {
    CSize szLeadMax(0, 0);
    CSize szTrailMax(0, 0);
    pFirstView->LayoutChain(pDC, &szLeadMax, &szTrailMax);
}

// The same on a client context of the window; only text views measure on it, so a chain without one
// needs none.
void LayoutViewsOnWindow(CObjView* pFirstView, CWnd* pWnd) {
    bool bHasText = false;
    for (const CObjView* pView = pFirstView; pView && !bHasText; pView = pView->Next())
        bHasText = pView->Kind() == nKindText;
    if (!bHasText) {
        LayoutViews(pFirstView, nullptr);
        return;
    }
    CClientDC dc(pWnd);
    LayoutViews(pFirstView, &dc);
}

// The key and the description name a view completely and consistently.
bool IsCompleteRequest(const DERODEECT& obj, const APPLKEY& key) {
    if (!obj.szMimic[0] || !obj.szName[0] || !key.szMimic[0] || !key.szName[0] || !key.szSysAdr[0])
        return false;
    static_assert(sizeof key.szName == sizeof obj.szName);
    return std::strncmp(key.szName, obj.szName, sizeof key.szName) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Controller chain

KIVPARID CDerOdeect::ViewParId(const DERODEECT& obj) const {
    KIVPARID id;
    std::memset(&id, 0, sizeof id);
    SetIdentityField(id.szSysAdr, m_csSysAdr);
    id.byParId1 = obj.byParId1;
    id.byParId2 = obj.byParId2;
    id.byParId3 = obj.byParId3;
    id.byParType = obj.byParType;
    return id;
}

int CDerOdeect::AddNewView(DERODEECT& obj, APPLKEY& key, int bCreate, int bForce) {
    if (!IsCompleteRequest(obj, key))
        return -3;
    // The first element that is empty (when it may be made) or has the key's address takes the view.
    CDerOdeect* pTaker = nullptr;
    if (CChainIndex* pIndex = CChainIndex::ForWalksFrom(this)) {
        pTaker = pIndex->FirstWithAddress(CChainKey::OfField(key.szSysAdr));
        if (bCreate == 1)
            pTaker = pIndex->Earlier(pIndex->FirstEmpty(), pTaker);
    } else {
        pTaker = this;
        while (pTaker && !(pTaker->m_csName == kEmptyName && bCreate == 1) &&
               !FieldEquals(pTaker->m_csSysAdr, key.szSysAdr))
            pTaker = pTaker->m_pNext;
    }
    if (!pTaker)
        return -1;
    if (pTaker->m_csName == kEmptyName && bCreate == 1) {
        // An empty head takes the controller of the key and its first parameter view.
        pTaker->SetIdentity(FieldText(obj.szName), FieldText(key.szSysAdr));
        pTaker->Create(key);
    }
    // Only the element the host called may force the parameter list; further elements never do.
    return pTaker->AddViewHere(obj, key, bCreate, pTaker == this ? bForce : 0);
}

int CDerOdeect::AddViewHere(DERODEECT& obj, const APPLKEY& key, int bCreate, int bForce) {
    // A picture view shows no parameter: it is not registered and gets no value cell.
    float* pCell = nullptr;
    if (obj.byKind != nKindPicture && m_ParIdList.Add(ViewParId(obj), key, pCell, bForce) == -1)
        return -6;

    int nResult;
    if (CParmViewCoordinator* pParmView = ParmViewExist(key)) {
        nResult = pParmView->AddView(obj, m_pWnd, m_pToolTip, &m_iToolTipCount, pCell);
    } else if (bCreate != 1) {
        nResult = -2;
    } else if (!m_pFirstParmView) {
        m_pFirstParmView = new CParmViewCoordinator(key, m_pWnd, m_pToolTip, &m_iToolTipCount);
        nResult = m_pFirstParmView->AddView(obj, m_pWnd, m_pToolTip, &m_iToolTipCount, pCell);
        if (nResult > 0)
            m_pFirstParmView->SetBoolText(m_csOn, m_csOff);
    } else {
        m_pFirstParmView->CreateParmView(key, m_pWnd, m_pToolTip, &m_iToolTipCount);
        pParmView = ParmViewExist(key);
        nResult = pParmView ? pParmView->AddView(obj, m_pWnd, m_pToolTip, &m_iToolTipCount, pCell) : 0;
    }

    // The setting is read at every successful addition, so the host may switch it while it runs.
    if (nResult >= 0 && m_pFirstParmView && ReadTxtMode() != 0)
        m_pFirstParmView->SetTextMode(1, &m_csName, &m_csSysAdr);
    return nResult;
}

int CDerOdeect::AddNewParmView(const APPLKEY& key) {
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (pElement->m_csName == kEmptyName || !FieldEquals(pElement->m_csName, key.szName) ||
            !FieldEquals(pElement->m_csSysAdr, key.szSysAdr))
            return 0;
        if (!pElement->m_pFirstParmView)
            return pElement->AddFirstParmView(key);
    }
    return 0;
}

int CDerOdeect::AddFirstParmView(const APPLKEY& key) {
    try {
        MakeSharedToolTip();
        m_pFirstParmView = new (std::nothrow) CParmViewCoordinator(key, m_pWnd, m_pToolTip, &m_iToolTipCount);
        if (!m_pFirstParmView)
            throw kParmViewAllocFailed;
        m_pFirstParmView->SetBoolText(m_csOn, m_csOff);
        // Every parameter view that registered a tool counted it: the control must hold as many.
        if (!m_pToolTip)
            throw kNoToolTipToCount;
        if (m_pToolTip->GetToolCount() != m_iToolTipCount)
            throw kToolCountOutOfSync;
    } catch (const char*) {
        return 0;
    }
    return 1;
}

int CDerOdeect::ModifyView(DERODEECT& obj, const CString& csSysAdr) {
    // An empty element in front of the one with the address ends the walk.
    if (CChainIndex* pIndex = CChainIndex::ForWalksFrom(this)) {
        CDerOdeect* pOwner = pIndex->FirstWithAddress(CChainKey::OfText(csSysAdr));
        CDerOdeect* pEmpty = pIndex->FirstEmpty();
        if (pEmpty && pIndex->Earlier(pEmpty, pOwner) == pEmpty)
            return -1;
        return pOwner ? pOwner->ModifyViewHere(obj) : -2;
    }
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (pElement->m_csName == kEmptyName)
            return -1;
        if (pElement->m_csSysAdr == csSysAdr)
            return pElement->ModifyViewHere(obj);
    }
    return -2;
}

APPLKEY CDerOdeect::FirstParmCoordKey() const {
    APPLKEY key;
    std::memset(&key, 0, sizeof key);
    SetIdentityField(key.szSysAdr, m_csSysAdr);
    SetIdentityField(key.szName, m_pFirstParmView->m_csName);
    SetIdentityField(key.szMimic, m_pFirstParmView->m_csMimic);
    key.nPosX = m_pFirstParmView->m_nPosX;
    key.nPosY = m_pFirstParmView->m_nPosY;
    return key;
}

int CDerOdeect::ModifyViewHere(DERODEECT& obj) {
    if (!m_pFirstParmView)
        return -1;
    // The parameter is registered under the element's first parameter view, whatever the kind.
    float* pCell = nullptr;
    if (m_ParIdList.Add(ViewParId(obj), FirstParmCoordKey(), pCell, 0) == -1)
        return -6;
    return m_pFirstParmView->ModifyView(obj, m_pWnd, m_pToolTip, pCell);
}

int CDerOdeect::GetViewParameters(DERODEECT& obj, const CString& csSysAdr) {
    const auto isOwner = [&](const CDerOdeect* pElement) {
        return FieldEquals(pElement->m_csName, obj.szName) && pElement->m_csSysAdr == csSysAdr;
    };
    CDerOdeect* pOwner = nullptr;
    if (CChainIndex* pIndex = CChainIndex::ForWalksFrom(this)) {
        for (CDerOdeect* pElement : pIndex->WithAddress(CChainKey::OfText(csSysAdr)))
            if (isOwner(pElement)) {
                pOwner = pElement;
                break;
            }
    } else {
        pOwner = this;
        while (pOwner && !isOwner(pOwner))
            pOwner = pOwner->m_pNext;
    }
    if (!pOwner || !pOwner->m_pFirstParmView)
        return -1;
    return pOwner->m_pFirstParmView->GetViewParameters(obj);
}

void CDerOdeect::SetViewFrame(int bShow, CString csName, CString csMimic) {
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        const bool bNamed = !csName.IsEmpty();
        if (bNamed && pElement->m_csName != csName)
            continue;
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->SetViewFrame(bShow, csMimic);
        if (bNamed)
            return;
    }
}

void CDerOdeect::SetParmViewFrame(int bShow, CString csName, CString csMimic) {
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        const bool bNamed = !csName.IsEmpty();
        if (bNamed && pElement->m_csName != csName)
            continue;
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->SetParmViewFrame(bShow, csMimic);
        if (bNamed)
            return;
    }
}

// ---------------------------------------------------------------------------------------------------
// List of parameter views

int CParmViewCoordinator::AddView(DERODEECT& obj, CWnd* pWnd, CToolTipCtrl* pToolTip, int* /*pToolCount*/,
                                  float* pCell) {
    // Every parameter view passed on the way lays itself out again afterwards, as does the one that
    // takes the view (unless it is a title description).
    CParmViewCoordinator* pTarget = this;
    while (pTarget && !FieldEquals(pTarget->m_csMimic, obj.szMimic))
        pTarget = pTarget->m_pNext;
    CParmViewCoordinator* const pLastLaidOut = pTarget;
    const int nResult = pTarget ? pTarget->TakeView(obj, pWnd, pCell) : -2;
    for (CParmViewCoordinator* pView = this; pView != pLastLaidOut; pView = pView->m_pNext)
        pView->RecalcLayout(pWnd, pToolTip);
    if (pTarget && obj.byKind != nKindTitle)
        pTarget->RecalcLayout(pWnd, pToolTip);
    return nResult;
}

int CParmViewCoordinator::TakeView(DERODEECT& obj, CWnd* pWnd, float* pCell) {
    // A title description makes nothing: the parameter view has its title view already.
    if (obj.byKind == nKindTitle)
        return 1;
    CObjView* pView = MakeViewForKind(obj.byKind, m_rect.TopLeft(), pCell);
    if (pView && obj.byKind == nKindText)
        CObjView::SetBoolText(g_csParmViewOn, g_csParmViewOff);

    // A description without number and offset goes below what the parameter view holds already.
    if (obj.nPosX == 0 && obj.nPosY == 0 && obj.byViewNo == 0) {
        obj.nPosX = 0;
        obj.nPosY = static_cast<WORD>(m_rect.Height());
    }

    if (!pView)
        return -5;
    if (!pView->SetViewData(obj)) {
        delete pView;
        return -4;
    }

    int nResult;
    if (!m_pFirstView) {
        pView->m_byViewNo = 1;
        m_pFirstView = pView;
        nResult = 1;
    } else if (!m_pFirstView->HasRoomFor(*pView)) {
        delete pView;
        nResult = -1; // the number would not fit
    } else {
        nResult = m_pFirstView->AppendView(pView);
        LayoutViewsOnWindow(m_pFirstView, pWnd);
    }
    if (nResult >= 0 && obj.byKind == nKindPicture && obj.szPicture[0])
        m_bHasPicture = 1;
    return nResult;
}

int CParmViewCoordinator::ModifyView(DERODEECT& obj, CWnd* pWnd, CToolTipCtrl* pToolTip, float* pCell) {
    CParmViewCoordinator* pTarget = this;
    while (pTarget && !FieldEquals(pTarget->m_csMimic, obj.szMimic))
        pTarget = pTarget->m_pNext;
    // A parameter view being dragged keeps its views: the drag holds them.
    if (!pTarget || pTarget->m_bMoving)
        return -1;

    int nResult = -1;
    if (obj.byKind == nKindSymbol || obj.byKind == nKindText) {
        CObjView* pView = MakeViewForKind(obj.byKind, pTarget->m_rect.TopLeft(), pCell);
        pView->SetViewData(obj);
        if (pView->ReplaceView(&pTarget->m_pFirstView, pWnd, pToolTip) < 0) {
            delete pView;
            return -1;
        }
        CClientDC dc(pWnd);
        LayoutViews(pTarget->m_pFirstView, &dc);
        pTarget->m_bChanged = 1;
        nResult = 0;
    }
    if (obj.byKind == nKindPicture)
        pTarget->m_bHasPicture = obj.szPicture[0] ? 1 : 0;
    return nResult;
}

int CParmViewCoordinator::GetViewParameters(DERODEECT& obj) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (!FieldEquals(pView->m_csName, obj.szName) || !FieldEquals(pView->m_csMimic, obj.szMimic))
            continue;
        if (!pView->m_pFirstView)
            return -1;
        // The view found has the asked number, which the record keeps.
        return pView->m_pFirstView->GetViewData(obj) > 0 ? obj.byViewNo : 0;
    }
    return -1;
}

void CParmViewCoordinator::SetViewFrame(int bShow, CString csMimic) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        const bool bNamed = !csMimic.IsEmpty();
        if (bNamed && pView->m_csMimic != csMimic)
            continue;
        pView->m_bChanged = 1;
        if (pView->m_pFirstView)
            pView->m_pFirstView->SetStyle(static_cast<UINT>(bShow));
        if (bNamed)
            return;
    }
}

void CParmViewCoordinator::SetParmViewFrame(int bShow, CString csMimic) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        const bool bNamed = !csMimic.IsEmpty();
        if (bNamed && pView->m_csMimic != csMimic)
            continue;
        pView->m_bChanged = 1;
        if (bShow)
            pView->m_nStyle |= solidLine;
        else
            pView->m_nStyle &= 0xFFFFu & ~static_cast<UINT>(solidLine);
        if (bNamed)
            return;
    }
}

void CParmViewCoordinator::SetTextMode(int bOn, CString* pName, CString* pSysAdr) {
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (!pView->m_pFirstView)
            continue;
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        pView->m_pFirstView->SetTextMode(bOn, pName, pSysAdr);
        LayoutViews(pView->m_pFirstView, &dc);
    }
}
