// A stored mimic's layout as the layout store takes it, and a layout put back into the mimic before
// the chain is built from it (the drags a host kept while it showed other mimics).
#pragma once

#include "Mimic.h"

#include "Layout.h"

namespace mimic {

layouts::Layout layoutOf(const Mimic& mimic);

// Every parameter view of mimic that stands where from has one (same controller, type name and
// place, as many views) gets the place and view offsets that to has at the same index.
void applyLayout(Mimic& mimic, const layouts::Layout& from, const layouts::Layout& to);

} // namespace mimic
