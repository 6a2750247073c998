// What must hold after every host call, whatever the calls before were.
#pragma once

#include <DerOde.h>

namespace fuzz {

// Every parameter coordinate is delivered once by a walk, and the counts agree with the walk: all of
// them, the selected ones, and those of each controller. The walk positions the host may have left
// are kept.
void CheckParmCoords(CDerOdeect& head);

// What the chain reports for repainting lies inside the mimic size (with the allowance for frames and
// state symbols); rcReported is one more rectangle a call returned.
void CheckRepaintAreas(CDerOdeect& head, const CRect& rcReported = CRect(0, 0, 0, 0));

} // namespace fuzz
