// What a controller object asks of its list of parameter views. The controller object reaches its
// parameter views only through these calls, so that it never depends on the coordinator's class.
#pragma once

class CWnd;
class CToolTipCtrl;
class CParmViewCoordinator;

// Removes the tools of every parameter view of the list and of their views from the control.
void RemoveParmViewTools(CParmViewCoordinator* pFirst, CWnd* pWnd, CToolTipCtrl* pToolTip);

// Deletes the whole list, starting at its first parameter view.
void DeleteParmViewList(CParmViewCoordinator* pFirst);
