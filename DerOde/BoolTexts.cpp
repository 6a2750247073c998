// The boolean texts: the two words with which text views show a boolean value. There is one pair for
// the whole module, kept in three places: the controller objects' pair, handed to new elements and new
// parameter views; the parameter views' pair, handed to new parameter views and text views; and the
// views' pair, which the text views show. A pair is only ever replaced as a whole, and never by a pair
// with an empty text.
#include <DerOde.h>

#include "ModuleState.h"
#include "ObjView.h"
#include "ParmViewCoordinator.h"

namespace {

bool BothGiven(const CString& csOn, const CString& csOff) {
    return !csOn.IsEmpty() && !csOff.IsEmpty();
}

} // namespace

void CDerOdeect::SetBoolText(CString csOn, CString csOff) {
    if (!BothGiven(csOn, csOff))
        return;
    // Every element of the chain in turn: the pair is static, each element hands it to its first
    // parameter view.
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext) {
        m_csOn = csOn;
        m_csOff = csOff;
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->SetBoolText(csOn, csOff);
    }
}

void CParmViewCoordinator::SetBoolText(CString csOn, CString csOff) {
    if (!BothGiven(csOn, csOff))
        return;
    g_csParmViewOn = csOn;
    g_csParmViewOff = csOff;
    // The pairs are module-wide: the first view sets the views' pair for all of them.
    if (m_pFirstView)
        CObjView::SetBoolText(csOn, csOff);
}

void CParmViewCoordinator::GetBoolText(CString& csOn, CString& csOff) {
    csOn = g_csParmViewOn;
    csOff = g_csParmViewOff;
}

void CObjView::SetBoolText(CString csOn, CString csOff) {
    if (!BothGiven(csOn, csOff))
        return;
    g_csViewOn = csOn;
    g_csViewOff = csOff;
}

void CObjView::GetBoolText(CString& csOn, CString& csOff) {
    csOn = g_csViewOn;
    csOff = g_csViewOff;
}
