// Reading a mimic's layout back from the library, as the chain shows it after drags: the positions of
// the parameter views through GetNextParmCoord and the offsets of their views through
// GetViewParameters.
#pragma once

#include "Layout.h"

#include <string>
#include <vector>

class CDerOdeect;

namespace layouts {

struct ReadBack {
    Layout layout;                   // in the order of the layout the chain was built from
    std::vector<std::string> errors; // why the layout cannot be stored as it stands
    std::vector<std::string> notes;  // what the library does not give back and was taken as built
    bool ok() const { return errors.empty(); }
};

// The layout of the chain on head, which was built from built: parameter view by parameter view in
// the same order. The library keeps a controller's parameter views in the order they were made and
// moves none of them in that order, so the k-th parameter view of a controller in the walk is the
// k-th of that controller in built.
//
// GetViewParameters reaches only the first parameter view of a controller on a mimic, so the views of
// a controller's further parameter views on the same mimic keep their offsets as built (a note says
// so). A dragged first view becomes the parameter view's place, the other views' offsets counted
// from it, as the stored form wants it (view 1 at 0, 0).
ReadBack readChainLayout(CDerOdeect& head, const Layout& built);

} // namespace layouts
