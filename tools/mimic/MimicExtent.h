// The size a mimic is shown at: its stored size, or for a mimic stored 0 x 0 the area its parameter
// views and titles cover plus a margin. That area is taken after the chain was laid out once: text
// views measure their texts only when they are drawn, so before that a parameter view is one unit.
#pragma once

#include "Mimic.h"

#include <DerOde.h>

namespace mimic {

// Room right of and below the parameter views of a mimic without a stored size.
inline constexpr int kMimicMargin = 16;

// Lays the chain out (drawn once into a scratch picture, then marked for drawing again).
CSize mimicExtent(CDerOdeect& head, const Mimic& mimic);

} // namespace mimic
