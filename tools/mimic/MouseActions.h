// The scripted clicks and drags, done as a host forwards the mouse: a click is a hit test that
// selects (GetMouseHit), a drag switches the kind of drag on (SetMoveParmView or SetMoveViews) and
// hands the press to Moving, whose tracker reads the move and the release from the window's queue.
#pragma once

#include "Script.h"

#include <DerOde.h>

#include <string>
#include <vector>

namespace mimic {

// A step that changes nothing (a drag that moved nothing) adds a warning "LABEL:LINE: ...".
void applyMouseSteps(CDerOdeect& head, CWnd& wnd, const std::vector<MouseStep>& steps,
                     const std::string& label, std::vector<std::string>& warnings);

} // namespace mimic
