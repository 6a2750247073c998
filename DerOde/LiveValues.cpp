// The road of a polled value: the host asks which parameters to poll, hands in every value it read,
// and gets back the areas to repaint; it can read values back in its own form.
//
// Chains may hold thousands of elements and UpdateZIZParameter runs once per polled value, so the
// owner of an identifier is looked up in the chain's index when the call is made on the head, and
// found by a loop that compares the address field in place otherwise.
#include <DerOde.h>

#include "AddressText.h"
#include "ChainIndex.h"
#include "Cross.h"
#include "ObjView.h"
#include "ParmTitleView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"
#include "StateSymbol.h"
#include "Wildcards.h"

#include <vector>

namespace {

// Empty for the chain's union: no width or no height (the rectangles here are normalised).
bool IsEmptyArea(const CRect& rc) {
    return rc.Width() == 0 || rc.Height() == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Polling list

// The list is emptied once and filled from the end of the chain toward the head: each element with the
// address (every one for "255:255"), from the last to the first, appends its part. 1 when the head took
// its part or the list holds an identifier, else 0.
int CDerOdeect::GetZIZParamList(CZizParIdList& list, WORD /*nNumber*/, CString csSysAdr) {
    const bool bAll = IsAllControllers(csSysAdr);
    const std::vector<CDerOdeect*> elements = CChainIndex::WithAddressFrom(this, csSysAdr, bAll);
    int nCount = 0;
    for (const CDerOdeect* pElement : elements)
        nCount += pElement->m_ParIdList.GetSize();
    list.RemoveAllToRefill(nCount);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        list.Append((*it)->m_ParIdList);
    return bAll || csSysAdr == m_csSysAdr || list.GetSize() > 0 ? 1 : 0;
}

int CDerOdeect::GetZIZParamList(CZizParIdList& list, WORD /*nNumber*/, APPLKEY& key) {
    // Only the parameters of the element's page record for the key, with cells and counts of the
    // host's list's own. A key for every controller finds no record: the list stays empty.
    const CAddressText address(key.szSysAdr);
    const bool bAll = address.IsAllControllers();
    const std::vector<CDerOdeect*> elements = CChainIndex::WithAddressFrom(this, address.Text(), bAll);
    list.RemoveAll();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        list.Append((*it)->m_ParIdList, key);
    return bAll || address.Matches(m_csSysAdr) || list.GetSize() > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------------
// Live values

CRect CDerOdeect::UpdateZIZParameter(const KIVPARID& id, float fValue) {
    // The owner answers; the elements after it are not visited.
    CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, id.szSysAdr);
    if (!pOwner)
        return CRect();
    CRect rcOwn;
    CParmViewCoordinator* pFirst = pOwner->m_pFirstParmView;
    const int bStored = pOwner->m_ParIdList.UpdateZIZParameter(id, fValue);
    if (bStored && pFirst) {
        // The first value brings every view of the controller out of waiting.
        if (pOwner->m_bFirstUpdate) {
            pOwner->m_bFirstUpdate = 0;
            pFirst->SetParmFlags(AllParametersId(), 0);
        }
        // Taken before this call marks the views of the parameter below.
        rcOwn = pFirst->GetInvalidRect();
    }
    // The views of the parameter return to their normal state whether or not the value was stored.
    if (pFirst)
        pFirst->SetParmFlags(id, 0);
    return rcOwn;
}

CRect CDerOdeect::GetInvalidRect() const {
    CRect rcInvalid;
    for (const CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!pElement->m_pFirstParmView)
            continue;
        CRect rcOwn = pElement->m_pFirstParmView->GetInvalidRect();
        rcOwn.NormalizeRect();
        if (IsEmptyArea(rcOwn))
            continue;
        rcInvalid = IsEmptyArea(rcInvalid) ? rcOwn : (rcOwn | rcInvalid);
    }
    return rcInvalid;
}

CRect CParmViewCoordinator::GetInvalidRect() const {
    // The changed parameter views, each with its frame, one unit more to the right and downward, and
    // its title; the marks stay set until the parameter view is drawn. A state symbol centred on a
    // small parameter view and the cross reach beyond that, so their squares count as well.
    CRect rcInvalid;
    for (const CParmViewCoordinator* pView = this; pView; pView = pView->m_pNext) {
        if (!pView->m_bChanged)
            continue;
        CRect rcOwn;
        pView->GetTrueRect(&rcOwn);
        rcOwn.NormalizeRect();
        rcOwn.right += 1;
        rcOwn.bottom += 1;
        if (pView->m_pTitleView && !pView->m_pTitleView->m_rect.IsRectEmpty()) {
            CRect rcTitle;
            pView->m_pTitleView->GetTrueRect(&rcTitle);
            rcOwn |= rcTitle;
        }
        rcOwn |= StateSymbolRectOf(*pView);
        if (pView->m_nFlags & nParmViewCrossed)
            rcOwn |= CrossArea(pView->m_rect);
        if (rcOwn.IsRectNull())
            continue;
        rcInvalid = rcInvalid.IsRectNull() ? rcOwn : (rcOwn | rcInvalid);
    }
    return rcInvalid;
}

// ---------------------------------------------------------------------------------------------------
// Values for the host

int CDerOdeect::GetParameterData(const KIVPARID& id, KIVVAL& value) const {
    const CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, id.szSysAdr);
    if (!pOwner || !(pOwner->m_ParIdList == id))
        return 0;
    for (const CParmViewCoordinator* pView = pOwner->m_pFirstParmView; pView; pView = pView->m_pNext)
        if (pView->m_pFirstView && pView->m_pFirstView->GetParameterData(id, value))
            return 1;
    return 0;
}

int CDerOdeect::GetViewRefCount(const KIVPARID& id) const {
    const CDerOdeect* pOwner = CChainIndex::FirstWithAddressFrom(this, id.szSysAdr);
    return pOwner ? pOwner->m_ParIdList.GetViewRefCount(id) : -1;
}
