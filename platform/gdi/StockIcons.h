// The platform's stock icons (LoadIcon with a null instance): from the layer's own resources when it
// carries the icon, else a plain design drawn here.
#pragma once

#include <platform/Icons.h>

#include <cstdint>
#include <span>

namespace gdi {

// The icon file bytes of one of the layer's own icon groups; empty when it has none of that id.
std::span<const std::uint8_t> platformIconGroup(unsigned id);

// A shared stock icon for an IDI_* id; null for ids that are not stock icons.
HICON stockIcon(unsigned id);

} // namespace gdi
