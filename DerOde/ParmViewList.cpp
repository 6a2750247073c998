// The controller object's calls on its list of parameter views. No parameter view can be made yet, so
// every list is empty: these calls have nothing to do until the coordinator's class takes them over.
#include "ParmViewList.h"

void RemoveParmViewTools(CParmViewCoordinator* /*pFirst*/, CWnd* /*pWnd*/, CToolTipCtrl* /*pToolTip*/) {}

void DeleteParmViewList(CParmViewCoordinator* /*pFirst*/) {}

void MarkParmViewsChanged(CParmViewCoordinator* /*pFirst*/, CWnd* /*pWnd*/) {}
