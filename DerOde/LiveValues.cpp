// The road of a polled value: the host asks which parameters to poll, hands in every value it read,
// and gets back the areas to repaint; it can read values back in its own form.
//
// Chains may hold thousands of elements and UpdateZIZParameter runs once per polled value, so the
// walks are loops that allocate nothing and compare the identifier's address field in place.
#include <DerOde.h>

#include "AddressText.h"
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

// The polling list emptied once and filled from the end of the chain toward the head: each element
// from the last to the first either takes its part (bTakes returns true) or leaves the list as it is.
// 1 when the head took its part or the list holds an identifier, else 0.
template <class Takes>
int FillFromTheEnd(CZizParIdList& list, const std::vector<CDerOdeect*>& elements, Takes bTakes) {
    list.RemoveAll();
    int nResult = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        nResult = (bTakes(*it) || list.GetSize() > 0) ? 1 : 0;
    return nResult;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Polling list

int CDerOdeect::GetZIZParamList(CZizParIdList& list, WORD /*nNumber*/, CString csSysAdr) {
    const bool bAll = IsAllControllers(csSysAdr);
    std::vector<CDerOdeect*> elements;
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        elements.push_back(pElement);
    return FillFromTheEnd(list, elements, [&](CDerOdeect* pElement) {
        if (!bAll && csSysAdr != pElement->m_csSysAdr)
            return false;
        list.Append(pElement->m_ParIdList);
        return true;
    });
}

int CDerOdeect::GetZIZParamList(CZizParIdList& list, WORD /*nNumber*/, APPLKEY& key) {
    // Only the parameters of the element's page record for the key, with cells and counts of the
    // host's list's own. A key for every controller finds no record: the list stays empty.
    const CAddressText address(key.szSysAdr);
    const bool bAll = address.IsAllControllers();
    std::vector<CDerOdeect*> elements;
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        elements.push_back(pElement);
    return FillFromTheEnd(list, elements, [&](CDerOdeect* pElement) {
        if (!bAll && !address.Matches(pElement->m_csSysAdr))
            return false;
        list.Append(pElement->m_ParIdList, key);
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------
// Live values

CRect CDerOdeect::UpdateZIZParameter(const KIVPARID& id, float fValue) {
    // The owner answers; the elements after it are not visited.
    const CAddressText address(id.szSysAdr);
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!address.Matches(pElement->m_csSysAdr))
            continue;
        CRect rcOwn;
        CParmViewCoordinator* pFirst = pElement->m_pFirstParmView;
        const int bStored = pElement->m_ParIdList.UpdateZIZParameter(id, fValue);
        if (bStored && pFirst) {
            // The first value brings every view of the controller out of waiting.
            if (pElement->m_bFirstUpdate) {
                pElement->m_bFirstUpdate = 0;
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
    return CRect();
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
    const CAddressText address(id.szSysAdr);
    for (const CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!address.Matches(pElement->m_csSysAdr))
            continue;
        if (!(pElement->m_ParIdList == id))
            return 0;
        for (const CParmViewCoordinator* pView = pElement->m_pFirstParmView; pView; pView = pView->m_pNext)
            if (pView->m_pFirstView && pView->m_pFirstView->GetParameterData(id, value))
                return 1;
        return 0;
    }
    return 0;
}

int CDerOdeect::GetViewRefCount(const KIVPARID& id) const {
    const CAddressText address(id.szSysAdr);
    for (const CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (address.Matches(pElement->m_csSysAdr))
            return pElement->m_ParIdList.GetViewRefCount(id);
    return -1;
}
