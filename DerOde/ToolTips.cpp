// The shared tooltip control: feeding it the host window's messages and switching it on and off.
// The control is made by the controller object's constructor and deleted by its destructor,
// DeleteAllViews(1) or WM_NCDESTROY here. Tool ids come from m_iToolTipCount: each parameter view that
// registers a tool first increments it, so ids run 1, 2, 3, ...; the counter is never decremented.
#include <DerOde.h>

#include "SharedToolTip.h"

#include <platform/Messages.h>
#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <new>

namespace {

constexpr const char* kToolTipAllocFailed =
    "Cannot create new CToolTipCtrl-object in CDerOdeect::CDerOdeect() (Construction error)";
constexpr const char* kToolTipCreateFailed =
    "Cannot  create new CToolTipCtrl in CDerOdeect::CDerOdeect() (ToolTip->Create() Error)";

} // namespace

void MakeSharedToolTip() {
    if (CDerOdeect::m_pToolTip)
        return;
    CDerOdeect::m_pToolTip = new (std::nothrow) CToolTipCtrl;
    if (!CDerOdeect::m_pToolTip)
        throw kToolTipAllocFailed;
    if (!CDerOdeect::m_pToolTip->Create(CDerOdeect::m_pWnd, 0))
        throw kToolTipCreateFailed;
    CDerOdeect::m_pToolTip->Activate(TRUE);
}

int CDerOdeect::RelayEvent(MSG* pMsg) {
    if (!pMsg)
        return 0;
    if (pMsg->message == WM_ACTIVATE) {
        RedrawObj(m_pWnd);
        return 0;
    }
    if (pMsg->message == WM_NCDESTROY) {
        if (!m_pToolTip)
            return 0;
        delete m_pToolTip;
        m_pToolTip = nullptr;
        return 1;
    }
    // Once for every element of the chain.
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (!m_pToolTip)
            return 0;
        m_pToolTip->Activate(TRUE);
        m_pToolTip->RelayEvent(pMsg);
    }
    return 1;
}

int CDerOdeect::ActivateToolTip(int bActivate) {
    if (!m_pToolTip)
        return 0;
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        if (m_pWnd)
            m_pWnd->EnableToolTips(bActivate);
        m_pToolTip->Activate(bActivate);
    }
    return 1;
}
