// Parameter coordinates and flags: the host enumerates, counts and deletes parameter views by their
// keys, reads and sets their titles and flags, and sets the flags of parameters on the views.
//
// Chains may hold thousands of elements, so every walk along the chain is a loop that visits the
// elements in the order a walk element by element would; the element that takes a call ends it.
#include <DerOde.h>

#include "AddressText.h"
#include "ChainIndex.h"
#include "ObjView.h"
#include "ParmTitleView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"
#include "Wildcards.h"

#include <cstring>
#include <vector>

namespace {

// The result of the flag operations when no element took the call or the one that did has no
// parameter views.
constexpr UINT nNotHandled = 128;

// Bits of a parameter view's m_nFlags.
constexpr int nParmViewWaiting = 0x0002;
constexpr int nParmViewStored = 0x0004; // with a hatched interior
constexpr int nParmViewSelected = 0x0020;
constexpr int nParmViewWarning = 0x0040;
constexpr int nParmViewSmall = 0x0100;
constexpr int nParmViewLocked = nParmViewWarning | nParmViewError; // only a new warning or error changes it
// Parameter-view flags that reach the views and the tracker style; 0 does as well.
constexpr UINT nParmViewStateFlags = 0x0DF6;
// Parameter flags that reach a parameter view's views; 0 does as well.
constexpr UINT nParmFlagsForViews = 0x038F;

// The key names the parameter view's mimic page and position; its type name is not compared here.
bool IsAtCoordinate(const CParmViewCoordinator& parmView, const APPLKEY& key) {
    return parmView.m_nPosX == key.nPosX && parmView.m_nPosY == key.nPosY &&
           FieldEquals(parmView.m_csMimic, key.szMimic);
}

CParmViewCoordinator* FindAtCoordinate(CParmViewCoordinator* pFirst, const APPLKEY& key) {
    for (CParmViewCoordinator* pView = pFirst; pView; pView = pView->m_pNext)
        if (IsAtCoordinate(*pView, key))
            return pView;
    return nullptr;
}

// Parameter views of the list whose flags hold all of nRequired (0: every one).
int CountParmViews(const CParmViewCoordinator* pFirst, int nRequired) {
    int nCount = 0;
    for (const CParmViewCoordinator* pView = pFirst; pView; pView = pView->m_pNext)
        nCount += (pView->m_nFlags & nRequired) == nRequired;
    return nCount;
}

// The key of a parameter view of the element with address csSysAdr.
void FillKey(APPLKEY& key, const CParmViewCoordinator& parmView, const CString& csSysAdr) {
    std::memset(&key, 0, sizeof key);
    SetIdentityField(key.szName, parmView.m_csName);
    SetIdentityField(key.szMimic, parmView.m_csMimic);
    key.nPosX = parmView.m_nPosX;
    key.nPosY = parmView.m_nPosY;
    SetIdentityField(key.szSysAdr, csSysAdr);
}

// The all-zero key with which the host starts a walk.
bool IsWalkStart(const APPLKEY& key) {
    return key.nPosX == 0 && key.nPosY == 0 && key.szSysAdr[0] == '\0' && key.szName[0] == '\0' &&
           key.szMimic[0] == '\0';
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Counting and walking

int CDerOdeect::GetParmCoordCount(CString csSysAdr) const {
    const bool bAll = IsAllControllers(csSysAdr);
    int nCount = 0;
    for (const CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (bAll || csSysAdr == pElement->m_csSysAdr)
            nCount += CountParmViews(pElement->m_pFirstParmView, 0);
    return nCount;
}

int CDerOdeect::GetSelParmCoordCount(CString csSysAdr) const {
    const bool bAll = IsAllControllers(csSysAdr);
    int nCount = 0;
    for (const CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (bAll || csSysAdr == pElement->m_csSysAdr)
            nCount += CountParmViews(pElement->m_pFirstParmView, nParmViewSelected);
    return nCount;
}

int CDerOdeect::GetNextParmCoord(APPLKEY& key, WORD nMask) {
    if (IsWalkStart(key)) {
        // Every element's cursor goes back to its first parameter view. The key is marked as started,
        // also on a chain of one element, so that a walk there delivers that element's parameter views.
        for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
            pElement->m_pCurParmView = pElement->m_pFirstParmView;
        key.szSysAdr[0] = '2';
        return 1;
    }
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        CParmViewCoordinator* pView = pElement->m_pCurParmView;
        if (nMask != 0)
            while (pView && !(pView->m_nFlags & nMask))
                pView = pView->m_pNext;
        if (pView) {
            FillKey(key, *pView, pElement->m_csSysAdr);
            pElement->m_pCurParmView = pView->m_pNext;
            return 1;
        }
        // An element whose cursor ran off its list keeps it there.
        pElement->m_pCurParmView = nullptr;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Deleting

int CDerOdeect::DeleteParmCoord(const APPLKEY& key, CDC* /*pDC*/) {
    // The elements in front of the owner, which look at their successors once the owner has deleted.
    const CAddressText address(key.szSysAdr);
    std::vector<CDerOdeect*> front;
    CDerOdeect* pOwner = this;
    while (pOwner && !address.Matches(pOwner->m_csSysAdr)) {
        front.push_back(pOwner);
        pOwner = pOwner->m_pNext;
    }
    if (!pOwner || !pOwner->m_pFirstParmView)
        return 0;
    CParmViewCoordinator* pTarget = pOwner->ParmViewExist(key);
    if (!pTarget || pTarget->m_bMoving) // a parameter view being dragged stays, with its tools
        return 0;
    pTarget->RemoveTools(m_pWnd, m_pToolTip, 0);

    int nResult = 0;
    if (pTarget == pOwner->m_pFirstParmView) {
        pOwner->m_pFirstParmView = pTarget->m_pNext;
        pTarget->m_pNext = nullptr;
        delete pTarget;
        nResult = 1;
    } else {
        // A parameter view in front of the target that is being dragged stops the deletion.
        for (CParmViewCoordinator* pView = pOwner->m_pFirstParmView; pView && !pView->m_bMoving;
             pView = pView->m_pNext) {
            if (pView->m_pNext == pTarget) {
                pView->m_pNext = pTarget->m_pNext;
                pTarget->m_pNext = nullptr;
                delete pTarget;
                nResult = 1;
                break;
            }
        }
    }
    pOwner->m_pCurParmView = pOwner->m_pFirstParmView;
    if (!nResult)
        return 0;

    // On the way back to the called element, every element unlinks and destroys a successor that has
    // no parameter views left: the owner first, then any emptied element between.
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
        CDerOdeect* pElement = *it;
        CDerOdeect* pSuccessor = pElement->m_pNext;
        if (pSuccessor && !pSuccessor->m_pFirstParmView) {
            pElement->m_pNext = pSuccessor->m_pNext;
            pSuccessor->m_pNext = nullptr;
            delete pSuccessor;
        }
    }
    return nResult;
}

// ---------------------------------------------------------------------------------------------------
// Titles

CString CDerOdeect::GetParmCoordTitle(const APPLKEY& key) const {
    const CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, key.szSysAdr);
    const CParmViewCoordinator* pView = pOwner ? FindAtCoordinate(pOwner->m_pFirstParmView, key) : nullptr;
    if (!pView || !pView->m_pTitleView)
        return CString();
    return pView->m_pTitleView->GetTitle();
}

int CDerOdeect::SetParmCoordTitle(const APPLKEY& key, const CString& csTitle) {
    // Unlike the title's reading, setting it asks for the type name as well.
    const CAddressText address(key.szSysAdr);
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!address.Matches(pElement->m_csSysAdr) || !FieldEquals(pElement->m_csName, key.szName))
            continue;
        CParmViewCoordinator* pView = FindAtCoordinate(pElement->m_pFirstParmView, key);
        if (!pView || !pView->m_pTitleView)
            return 0;
        pView->m_bChanged = 1;
        pView->m_pTitleView->SetTitle(csTitle);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Parameter-view flags

int CDerOdeect::GetParmCoordFlags(const APPLKEY& key) const {
    // Within the list, a key for every controller matches every parameter view; such a key reaches
    // only an element whose own address is "255:255".
    const CAddressText address(key.szSysAdr);
    const CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, key.szSysAdr);
    if (!pOwner)
        return -1;
    const CParmViewCoordinator* pView = address.IsAllControllers()
                                            ? pOwner->m_pFirstParmView
                                            : FindAtCoordinate(pOwner->m_pFirstParmView, key);
    return pView ? pView->m_nFlags : -1;
}

template <class Apply> UINT CDerOdeect::SetFlagsAlongTheChain(const char (&szSysAdr)[8], Apply apply) {
    const CAddressText address(szSysAdr);
    const bool bAll = address.IsAllControllers();
    bool bMarked = false;
    // A call for one controller starts at the first element with its address.
    CDerOdeect* pFrom = bAll ? this : CChainIndex::FirstWithAddressFrom(this, szSysAdr);
    for (CDerOdeect* pElement = pFrom; pElement; pElement = pElement->m_pNext) {
        if (!bAll && !address.Matches(pElement->m_csSysAdr))
            continue;
        if (!pElement->m_pFirstParmView)
            return nNotHandled;
        apply(pElement->m_pFirstParmView, bAll);
        // Marking from the first element that took the call on covers every later one as well.
        if (!bMarked) {
            pElement->RedrawObj(m_pWnd);
            bMarked = true;
        }
        // A call for every controller goes on until an element without parameter views ends it.
        if (!bAll)
            return 0;
    }
    return bAll ? 0 : nNotHandled;
}

UINT CDerOdeect::SetParmCoordFlags(const APPLKEY& key, const UINT& nFlags) {
    const UINT nTaken = nFlags;
    return SetFlagsAlongTheChain(key.szSysAdr, [&key, nTaken](CParmViewCoordinator* pFirst, bool bAll) {
        for (CParmViewCoordinator* pView = pFirst; pView; pView = pView->m_pNext)
            if (bAll || IsAtCoordinate(*pView, key))
                pView->SetParmCoordFlags(nTaken);
    });
}

void CParmViewCoordinator::SetParmCoordFlags(const UINT& nFlags) {
    const UINT nNew = nFlags;
    const int nOld = m_nFlags;
    const int nKept = nOld & nParmViewSelected;
    if (nNew & nParmViewLocked) {
        m_nFlags = static_cast<int>(nNew | nParmViewSmall | nKept);
        m_bChanged = 1;
        return;
    }
    if (nNew == 0 || (nNew & nParmViewStateFlags)) {
        if ((nNew & nParmViewWaiting) && (nOld & nParmViewLocked) != nParmViewLocked && m_pFirstView) {
            m_bChanged = 1;
            m_pFirstView->SetParmFlags(AllParametersId(), nParmViewWaiting);
        }
        if (nNew & nParmViewStored)
            m_nStyle |= hatchInside;
        else
            m_nStyle &= ~static_cast<UINT>(hatchInside);
    }
    m_bChanged = 1;
    if (!(nOld & nParmViewLocked))
        m_nFlags = static_cast<int>(nNew | nParmViewSmall | nKept);
}

// ---------------------------------------------------------------------------------------------------
// Parameter flags

int CDerOdeect::GetParmFlags(const KIVPARID& id) const {
    const CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, id.szSysAdr);
    if (!pOwner)
        return -1;
    for (const CParmViewCoordinator* pView = pOwner->m_pFirstParmView; pView; pView = pView->m_pNext) {
        if (!pView->m_pFirstView)
            continue;
        const int nFlags = pView->m_pFirstView->GetParmFlags(id);
        if (nFlags != -1)
            return nFlags;
    }
    return -1;
}

UINT CDerOdeect::SetParmFlags(const KIVPARID& id, const UINT& nFlags) {
    const UINT nTaken = nFlags;
    return SetFlagsAlongTheChain(
        id.szSysAdr, [&id, nTaken](CParmViewCoordinator* pFirst, bool) { pFirst->SetParmFlags(id, nTaken); });
}

void CParmViewCoordinator::SetParmFlags(const KIVPARID& id, const UINT& nFlags) {
    const UINT nTaken = nFlags;
    if (nTaken != 0 && !(nTaken & nParmFlagsForViews))
        return;
    // For every controller, every view takes the flags, whatever parameter it shows; the title view,
    // whose parameter bytes are 255, only for every parameter.
    KIVPARID idViews = id;
    if (IsAllControllers(id.szSysAdr)) {
        idViews.byParId1 = byAllParameters;
        idViews.byParId2 = byAllParameters;
        idViews.byParId3 = byAllParameters;
    }
    for (CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (pView->m_pFirstView) {
            pView->m_pFirstView->SetParmFlags(idViews, nTaken);
            pView->m_bChanged = 1;
            if ((nTaken & nViewWaiting) && !(pView->m_nFlags & (nParmViewLocked | nParmViewCrossed)))
                pView->m_nFlags |= nParmViewWaiting;
            else
                pView->m_nFlags = (pView->m_nFlags & ~nParmViewWaiting) & 0xFFFF;
        }
        if (pView->m_pTitleView)
            pView->m_pTitleView->SetParmFlags(id, nTaken);
    }
}
