// Everything a host may do with a picture that CDIB accepted, with the properties that must hold for
// any accepted picture: accessors stay inside the block, copies clip, drawing stays on the surface,
// re-indexing yields indices of the palette, and archiving reproduces the block byte for byte.
#pragma once

class CDIB;

namespace fuzz {

void ExerciseAcceptedDib(CDIB& dib);

} // namespace fuzz
