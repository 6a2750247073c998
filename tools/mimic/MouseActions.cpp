#include "MouseActions.h"

#include <platform/Messages.h>
#include <platform/Wnd.h>

namespace mimic {
namespace {

LPARAM pointParam(const CPoint& pt) {
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

void drag(CDerOdeect& head, CWnd& wnd, const MouseStep& step, const std::string& where,
          std::vector<std::string>& warnings) {
    wnd.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, pointParam(step.to));
    wnd.PostMessage(WM_LBUTTONUP, 0, pointParam(step.to));
    if (!dragFrom(head, wnd, step.from, step.views))
        warnings.push_back(where + ": the drag from (" + std::to_string(step.from.x) + "," +
                           std::to_string(step.from.y) + ") moved nothing");
}

} // namespace

int dragFrom(CDerOdeect& head, CWnd& wnd, CPoint from, bool views) {
    if (views)
        head.SetMoveViews(1);
    else
        head.SetMoveParmView(1);
    int moved = 0;
    {
        CClientDC dc(&wnd);
        moved = head.Moving(&wnd, MK_LBUTTON, from, &dc);
    }
    // A press that no tracker took leaves the move and the release in the queue.
    MSG msg;
    while (PeekMessage(&msg, wnd.GetSafeHwnd(), WM_MOUSEMOVE, WM_LBUTTONUP, PM_REMOVE)) {
    }
    head.SetMoveParmView(0);
    head.SetMoveViews(0);
    return moved;
}

void applyMouseSteps(CDerOdeect& head, CWnd& wnd, const std::vector<MouseStep>& steps,
                     const std::string& label, std::vector<std::string>& warnings) {
    for (const MouseStep& step : steps) {
        const std::string where = label + ":" + std::to_string(step.line);
        if (step.action == MouseStep::Action::Click) {
            APPLKEY key{};
            head.GetMouseHit(step.control ? static_cast<UINT>(MK_CONTROL) : 0u, step.from, key);
        } else {
            drag(head, wnd, step, where, warnings);
        }
    }
}

} // namespace mimic
