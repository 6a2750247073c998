// The controller object: one per networked controller shown on the mimic. The head, which the host
// creates, owns the chain of further elements; every element owns its parameter views.
//
// Chains may hold thousands of elements, so the walks along the chain are loops, never recursion; each
// loop visits the elements in the order a walk element by element would. Called on the head, the walks
// that look for an element by its address ask the chain's index instead (ChainIndex.h).
#include <DerOde.h>

#include "ChainIndex.h"
#include "ParmViewCoordinator.h"
#include "ParmViewList.h"
#include "RecordFields.h"
#include "SharedToolTip.h"

#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr const char* kEmptyName = "EmptyZiz";
constexpr const char* kNoAddress = "000:000";

// Exact comparison; the lengths first, as most elements of a walk differ in them or in a few bytes.
bool SameText(const CString& a, const CString& b) {
    const int nLength = a.GetLength();
    return nLength == b.GetLength() && std::memcmp(static_cast<const char*>(a), static_cast<const char*>(b),
                                                   static_cast<std::size_t>(nLength)) == 0;
}

} // namespace

CDerOdeect::CDerOdeect(CWnd* pWnd) : CDerOdeect(pWnd, nullptr) {
    m_pChainIndex = new CChainIndex(this);
}

CDerOdeect::CDerOdeect(CWnd* pWnd, CChainIndex* pChainIndex) : m_pChainIndex(pChainIndex) {
    m_pWnd = pWnd;
    g_silSymbols.Create("");
    try {
        MakeSharedToolTip();
    } catch (const char*) {
        // Construction never fails because of the tooltip control.
    }
}

CDerOdeect::~CDerOdeect() {
    // The parameter views of the whole rest of the chain go first, front to back; then the elements
    // behind this one are destroyed from the last to the first, and this one last of all.
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        pElement->ReleaseParmViews();
    DeleteSuccessors();

    if (m_pToolTip && (!HasWindowHandle() || m_pToolTip->GetToolCount() == 0)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
        m_iToolTipCount = 0;
    }
    m_pCurParmView = nullptr;
    if (m_pChainIndex && m_pChainIndex->Head() == this)
        delete m_pChainIndex;
    else if (m_pChainIndex)
        m_pChainIndex->Removed(this);
}

void CDerOdeect::ReleaseParmViews() {
    if (!m_pFirstParmView)
        return;
    RemoveParmViewTools(m_pFirstParmView, m_pWnd, m_pToolTip);
    DeleteParmViewList(m_pFirstParmView);
    m_pFirstParmView = nullptr;
}

void CDerOdeect::DeleteSuccessors() {
    // What becomes of the shared control is this element's to decide (the destructor's rule, or the
    // flag of DeleteAllViews), so the elements destroyed here do not see it: each would find it without
    // tools, as theirs were removed first, and delete it.
    CToolTipCtrl* const pToolTip = std::exchange(m_pToolTip, nullptr);
    // Reverse the detached rest of the chain, then delete it head first: the last element goes first.
    CDerOdeect* pReversed = nullptr;
    CDerOdeect* pElement = m_pNext;
    m_pNext = nullptr;
    while (pElement) {
        CDerOdeect* pNext = pElement->m_pNext;
        pElement->m_pNext = pReversed;
        pReversed = pElement;
        pElement = pNext;
    }
    while (pReversed) {
        CDerOdeect* pNext = pReversed->m_pNext;
        pReversed->m_pNext = nullptr;
        delete pReversed;
        pReversed = pNext;
    }
    m_pToolTip = pToolTip;
}

int CDerOdeect::HasWindowHandle() {
    return m_pWnd && m_pWnd->GetSafeHwnd() ? 1 : 0;
}

int CDerOdeect::CreateDerOde(const APPLKEY& key) {
    if (!HasWindowHandle())
        return -1;
    const CString csEmpty = kEmptyName;
    const CString csName = FieldText(key.szName);
    const CString csSysAdr = FieldText(key.szSysAdr);
    if (CChainIndex* pIndex = CChainIndex::ForWalksFrom(this)) {
        // The first element that is empty or has the key's controller, as the walk would meet it.
        CDerOdeect* pSame = nullptr;
        for (CDerOdeect* pElement : pIndex->WithAddress(CChainKey::OfField(key.szSysAdr)))
            if (SameText(pElement->m_csName, csName)) {
                pSame = pElement;
                break;
            }
        CDerOdeect* pEmpty = pIndex->FirstEmpty();
        if (pEmpty && pIndex->Earlier(pEmpty, pSame) == pEmpty) {
            pEmpty->SetIdentity(csName, csSysAdr);
            return pIndex->Position(pEmpty);
        }
        if (pSame)
            return -1;
        pIndex->Last()->AppendSuccessor()->SetIdentity(csName, csSysAdr);
        return pIndex->Count();
    }
    int nPosition = 1;
    for (CDerOdeect* pElement = this;; pElement = pElement->m_pNext, ++nPosition) {
        if (SameText(pElement->m_csName, csEmpty)) {
            pElement->SetIdentity(csName, csSysAdr);
            return nPosition;
        }
        if (SameText(pElement->m_csSysAdr, csSysAdr) && SameText(pElement->m_csName, csName))
            return -1;
        if (!pElement->m_pNext)
            pElement->AppendSuccessor();
    }
}

CDerOdeect* CDerOdeect::AppendSuccessor() {
    CDerOdeect* pNew = new CDerOdeect(m_pWnd, m_pChainIndex);
    HandOnTo(*pNew);
    m_pNext = pNew;
    if (m_pChainIndex)
        m_pChainIndex->Appended(pNew);
    return pNew;
}

void CDerOdeect::SetIdentity(const CString& csName, const CString& csSysAdr) {
    m_csName = csName;
    m_csSysAdr = csSysAdr;
    if (m_pChainIndex)
        m_pChainIndex->Renamed(this);
}

void CDerOdeect::HandOnTo(CDerOdeect& newElement) const {
    // The boolean texts are shared by all elements, so a new element has them already; the scroll
    // position is its own.
    newElement.m_ptScroll = m_ptScroll;
}

CDerOdeect* CDerOdeect::IsEmpty() {
    return m_csName.IsEmpty() || m_csName == kEmptyName ? this : nullptr;
}

int CDerOdeect::DeleteAllViews(int bDelToolTip) {
    // Every element is emptied front to back (only this one may delete the control); then the
    // elements behind this one are destroyed from the last to the first.
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        pElement->EmptyElement(pElement == this ? bDelToolTip : 0);
    DeleteSuccessors();
    return 1;
}

void CDerOdeect::EmptyElement(int bDelToolTip) {
    m_bFirstUpdate = 1;
    // Emptied also when it has neither parameter views nor a control to work on (after WM_NCDESTROY,
    // say): an element left named would stay in the chain as a controller without views.
    if (m_pFirstParmView) {
        if (!bDelToolTip)
            RemoveParmViewTools(m_pFirstParmView, m_pWnd, m_pToolTip);
        DeleteParmViewList(m_pFirstParmView);
    }
    if (bDelToolTip && m_pToolTip) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    m_pFirstParmView = nullptr;
    m_pCurParmView = nullptr;
    m_iToolTipCount = 0;
    m_bMoveParmView = 0;
    m_bMoveViews = 0;
    SetIdentity(kEmptyName, kNoAddress);
    m_ParIdList.RemoveAll();
}

// ---------------------------------------------------------------------------------------------------
// Parameter views of the chain: Create and ParmViewExist

namespace {

// Key fields Create requires: a mimic name, a type name, an address other than "000:000" and a
// position with both coordinates other than 0.
bool IsCompleteKey(const APPLKEY& key) {
    return key.szMimic[0] != '\0' && key.szName[0] != '\0' && FieldText(key.szSysAdr) != kNoAddress &&
           key.nPosX != 0 && key.nPosY != 0;
}

// The shared tooltip control, made as the constructor makes it when there is none; false when it
// cannot be allocated or created (a control that could not be created stays, as after the
// constructor).
bool HaveSharedToolTip() {
    try {
        MakeSharedToolTip();
    } catch (const char*) {
        return false;
    }
    return true;
}

} // namespace

int CDerOdeect::Create(APPLKEY& key) {
    const CString csEmpty = kEmptyName;
    const CString csSysAdr = FieldText(key.szSysAdr);
    // A loop rather than the walk's recursion: the chain may be long. Only an element appended here
    // adds 1 to the result of the element that takes the key.
    int nAppended = 0;
    const auto result = [&nAppended](int nResult) {
        return nAppended && nResult > 0 ? nResult + 1 : nResult;
    };
    if (CChainIndex* pIndex = CChainIndex::ForWalksFrom(this)) {
        // This element as the walk meets it, then the first one that is empty or has the address.
        if (SameText(m_csName, csEmpty)) {
            const int nNamed = CreateDerOde(key);
            if (nNamed <= 0)
                return nNamed;
        }
        if (!IsCompleteKey(key))
            return -2;
        CDerOdeect* pTaker =
            pIndex->Earlier(pIndex->FirstEmpty(), pIndex->FirstWithAddress(CChainKey::OfField(key.szSysAdr)));
        if (!pTaker) {
            pTaker = pIndex->Last()->AppendSuccessor();
            pTaker->CreateDerOde(key);
            nAppended = 1;
        }
        if (SameText(pTaker->m_csName, csEmpty)) {
            const int nNamed = pTaker->CreateDerOde(key);
            if (nNamed <= 0)
                return result(nNamed);
        }
        return result(pTaker->CreateParmViewFor(key));
    }
    for (CDerOdeect* pElement = this;; pElement = pElement->m_pNext) {
        // An empty element takes the key's address and name before the key is checked.
        if (SameText(pElement->m_csName, csEmpty)) {
            const int nNamed = pElement->CreateDerOde(key);
            if (nNamed <= 0)
                return result(nNamed);
        }
        if (!IsCompleteKey(key))
            return result(-2);
        if (SameText(pElement->m_csSysAdr, csSysAdr))
            return result(pElement->CreateParmViewFor(key));
        if (!pElement->m_pNext) {
            pElement->AppendSuccessor()->CreateDerOde(key);
            nAppended = 1;
        }
    }
}

int CDerOdeect::CreateParmViewFor(const APPLKEY& key) {
    if (!SameText(m_csName, FieldText(key.szName)))
        return -5;
    if (!HaveSharedToolTip())
        return -4;
    if (m_pFirstParmView)
        return m_pFirstParmView->CreateParmView(key, m_pWnd, m_pToolTip, &m_iToolTipCount);
    m_pFirstParmView = new (std::nothrow) CParmViewCoordinator(key, m_pWnd, m_pToolTip, &m_iToolTipCount);
    if (!m_pFirstParmView)
        return -4;
    m_pFirstParmView->SetBoolText(m_csOn, m_csOff);
    return 1;
}

CParmViewCoordinator* CDerOdeect::ParmViewExist(const APPLKEY& key) {
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!FieldEquals(pElement->m_csName, key.szName) || !FieldEquals(pElement->m_csSysAdr, key.szSysAdr))
            return nullptr;
        if (pElement->m_pFirstParmView)
            return pElement->m_pFirstParmView->FindParmView(key);
    }
    return nullptr;
}
