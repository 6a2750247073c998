// The watch a drag keeps on what it holds while the tracker runs.
#include "DragWatch.h"

#include <DerOde.h>

CDragWatch::CDragWatch(CToolTipCtrl* pToolTip)
    : m_nLossesAtStart(s_nLosses), m_pToolTip(pToolTip),
      m_bShared(pToolTip && pToolTip == CDerOdeect::m_pToolTip) {}

CToolTipCtrl* CDragWatch::ToolTip() const {
    return m_bShared ? CDerOdeect::m_pToolTip : m_pToolTip;
}
