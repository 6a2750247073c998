// The zoom ratio of the mimic: the host sets how many mimic units one window unit is, and the tools of
// the parameter views and views follow. Only the first parameter view of each element moves its tools
// at once; the others follow at their next layout change or scroll notification.
#include <DerOde.h>

#include "ModuleState.h"
#include "ObjView.h"
#include "ParmViewCoordinator.h"

int CDerOdeect::SetLogicRatio(const float& fRatioX, const float& fRatioY) {
    // A loop: chains can be long.
    for (CDerOdeect* pElement = this; pElement; pElement = pElement->m_pNext)
        if (pElement->m_pFirstParmView)
            pElement->m_pFirstParmView->SetLogicRatio(fRatioX, fRatioY, m_pWnd, m_pToolTip);
    return 1;
}

int CParmViewCoordinator::SetLogicRatio(const float& fRatioX, const float& fRatioY, CWnd* pWnd,
                                        CToolTipCtrl* pToolTip) {
    g_fParmViewRatioX = fRatioX;
    g_fParmViewRatioY = fRatioY;
    if (m_pFirstView)
        m_pFirstView->SetLogicRatio(fRatioX, fRatioY, pWnd, pToolTip);
    RecalcLayout(pWnd, pToolTip);
    return 1;
}
