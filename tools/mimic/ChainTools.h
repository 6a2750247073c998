// The tools the controller chain keeps in the shared tooltip control for its window: one a parameter
// view, its rectangle in window units, which the library moves whenever the parameter view's layout
// changes. Hosts read them to learn where parameter views went (drawing lays text views out anew, a
// drag moves them) without another way into the chain.
#pragma once

#include <DerOde.h>

#include <string>
#include <vector>

namespace mimic {

struct ChainTool {
    bool present = false;
    CRect rect;
    std::string text;
    bool operator==(const ChainTool&) const = default;
};

// By tool id - 1, for the ids the chain gave out so far.
std::vector<ChainTool> chainTools();

// The union of the rectangles of the tools that differ between the two readings (empty when none).
CRect movedToolArea(const std::vector<ChainTool>& before, const std::vector<ChainTool>& after);

} // namespace mimic
