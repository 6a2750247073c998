// The scripted clicks and drags, done as a host forwards the mouse: a click is a hit test that
// selects (GetMouseHit), a drag switches the kind of drag on (SetMoveParmView or SetMoveViews) and
// hands the press to Moving, whose tracker reads the move and the release from the window's queue.
#pragma once

#include "Script.h"

#include <DerOde.h>

#include <string>
#include <vector>

namespace mimic {

// A drag of the parameter view (views: of the single view) pressed at from: the kind of drag is
// switched on for it alone and the press handed to Moving, whose tracker reads the moves and the
// release from the window's queue (posted before, or brought by the layer's message wait while the
// tracker runs). Mouse messages the tracker left are dropped. Non-zero when something moved.
int dragFrom(CDerOdeect& head, CWnd& wnd, CPoint from, bool views);

// A step that changes nothing (a drag that moved nothing) adds a warning "LABEL:LINE: ...".
void applyMouseSteps(CDerOdeect& head, CWnd& wnd, const std::vector<MouseStep>& steps,
                     const std::string& label, std::vector<std::string>& warnings);

} // namespace mimic
