// Visibility of the platform layer's interface. The layer is one shared library, so hosts and the
// extension library share a single instance of its state (window list, handle tables, resource chain);
// everything not marked with PLATFORM_API stays private to it.
#pragma once

#define PLATFORM_API __attribute__((visibility("default")))
