// The controller object's calls on its list of parameter views, carried out by the coordinators.
#include "ParmViewList.h"

#include "ParmViewCoordinator.h"

void RemoveParmViewTools(CParmViewCoordinator* pFirst, CWnd* pWnd, CToolTipCtrl* pToolTip) {
    if (pFirst)
        pFirst->RemoveTools(pWnd, pToolTip, 1);
}

void DeleteParmViewList(CParmViewCoordinator* pFirst) {
    // The first parameter view deletes the rest of the list.
    delete pFirst;
}
