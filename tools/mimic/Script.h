// A scripted sequence of mouse actions that the renderer applies before it draws, one a line:
//   click X Y [ctrl]            a left click at (X, Y) of the window: selects what lies there (with
//                               ctrl, adds it to the selection)
//   drag X1 Y1 X2 Y2 [views]    press at (X1, Y1), move to (X2, Y2), release: drags the parameter view
//                               there (with views, the single view)
// Blank lines and lines starting with '#' are skipped. Bad lines are reported as "FILE:LINE: reason".
#pragma once

#include <platform/Geometry.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mimic {

struct MouseStep {
    enum class Action { Click, Drag };
    int line = 0;
    Action action = Action::Click;
    CPoint from;
    CPoint to;            // drags only
    bool control = false; // clicks only
    bool views = false;   // drags only: a single view instead of the parameter view
};

struct ScriptRead {
    std::vector<MouseStep> steps;
    std::vector<std::string> errors;
};

ScriptRead parseScript(std::string_view text, const std::string& label);
ScriptRead readScriptFile(const std::filesystem::path& file);

} // namespace mimic
