// The controller object: one per networked controller shown on the mimic.
#include <DerOde.h>

// Shared by every controller object of the module.
CWnd* CDerOdeect::m_pWnd = nullptr;
CToolTipCtrl* CDerOdeect::m_pToolTip = nullptr;
int CDerOdeect::m_iToolTipCount = 0;
CString CDerOdeect::m_csOn = "on";
CString CDerOdeect::m_csOff = "off";
int CDerOdeect::m_bMoveViews = 0;
int CDerOdeect::m_bMoveParmView = 0;
int CDerOdeect::m_bUseCustTxt = 0;
