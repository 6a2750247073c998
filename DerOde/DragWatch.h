// What a drag of the mouse holds while the rectangle tracker runs. The tracker's modal loop passes the
// host's other messages to its window procedure, which may call into the library meanwhile. Calls that
// would delete part of what a drag holds are refused while it runs (a parameter view being dragged is
// neither deleted alone nor has its views replaced); a whole chain can still go (DeleteAllViews, the
// head's destructor), and with it the parameter views being dragged. Each such deletion is counted: a
// drag whose watch sees the count change ends at once and touches nothing it held.
#pragma once

class CToolTipCtrl;

class CDragWatch {
public:
    // pToolTip: the control the drag moves tools on.
    explicit CDragWatch(CToolTipCtrl* pToolTip = nullptr);

    // A parameter view being dragged was deleted since the watch began.
    bool Lost() const { return s_nLosses != m_nLossesAtStart; }
    // The control to move tools on now: when the drag was given the shared one, the shared one as it
    // stands (the window procedure may have deleted it), else the one given.
    CToolTipCtrl* ToolTip() const;

    // Called by a parameter view that is deleted while it is being dragged.
    static void NoteLoss() { ++s_nLosses; }

private:
    static unsigned s_nLosses;
    unsigned m_nLossesAtStart;
    CToolTipCtrl* m_pToolTip;
    bool m_bShared;
};
