// A context's pen, brush and background in the terms of its surface: pixel values, patterns and the
// brush origin in surface coordinates.
#pragma once

#include "gdi/DeviceContext.h"

#include "gfx/Line.h"
#include "gfx/Pattern.h"

#include <optional>

namespace gdi {

gfx::LinePen penOf(const DcObject& dc);
gfx::LineBackground lineBackgroundOf(const DcObject& dc);

// The brush as a pattern in the surface's format; a null brush gives a pattern that draws nothing.
// No value for a handle that is not a brush.
std::optional<gfx::Pattern> patternOf(const DcObject& dc, HBRUSH brush);

gfx::IntPoint brushOriginOf(const DcObject& dc);

} // namespace gdi
