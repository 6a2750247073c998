// Visibility of the ri32 interface: one shared library, so the host and the extension library share
// one cached database connection; everything not marked with RI32_API stays private to it.
#pragma once

#define RI32_API __attribute__((visibility("default")))
