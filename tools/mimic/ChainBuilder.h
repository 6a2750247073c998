// Builds a stored mimic on the controller chain as a host does: every parameter view with Create, its
// views with AddNewView, then titles, links, frames, the initial parameter-view flags and the boolean
// texts. A refusal of the library is reported with the row it came from, the library's result and
// what that result means.
#pragma once

#include "Mimic.h"

#include <DerOde.h>

#include <string>
#include <vector>

namespace mimic {

// Every parameter view waits for its first values when the chain is built; the stored flags are
// given together with this one, so the waiting state stays until values come.
inline constexpr unsigned kWaitingFlag = 0x2;
inline constexpr unsigned kWarningFlag = 0x40;
inline constexpr unsigned kErrorFlag = 0x800;

struct BuildOutcome {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

BuildOutcome buildChain(CDerOdeect& head, const Mimic& mimic);

// Makes the stored parameter view anew at key, where it is on the chain now (after DeleteParmCoord
// took the old one away), with views (the stored ones, or their offsets as dragged), title, link,
// frame and stored flags, as buildChain made it. Hosts clear the warning and error flags so: the
// library keeps them once they are set.
BuildOutcome remakeParmView(CDerOdeect& head, const Mimic& mimic, const ParmView& parmView,
                            const APPLKEY& key, const std::vector<StoredView>& views);

} // namespace mimic
