// What a page needs to show tooltips and follow links as the library would: the tools of the shared
// tooltip control (one per parameter view: its rectangle and the library's own text), in the
// control's order, with the link of each parameter view (GetMimicRef), and the control's delays.
// The page shows the text of the first tool under the pointer after the initial delay, as the control
// does, and a double click on a parameter view with a link opens the linked mimic.
#pragma once

#include <DerOde.h>

#include <string>
#include <vector>

namespace webmimic {

struct MimicTool {
    CRect rect;
    std::string text; // UTF-8
    std::string link; // UTF-8 name of the linked mimic; empty for none
    bool operator==(const MimicTool&) const = default;
};

struct ToolDelays {
    int initial = 0;
    int autopop = 0;
    int reshow = 0;
};

// The tools of the chain's parameter views (ChainTools.h), with their links.
std::vector<MimicTool> readTools(CDerOdeect& head);
ToolDelays readDelays();

// {"t":"tools","tools":[{"x":..,"y":..,"w":..,"h":..,"text":"..","link":".."},...]}
std::string toolsJson(const std::vector<MimicTool>& tools);

} // namespace webmimic
