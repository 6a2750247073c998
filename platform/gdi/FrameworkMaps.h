// The framework's handle maps (wrapper objects made for handles, as FromHandle gives them) are told
// when a handle dies, so that no wrapper outlives its handle in the maps.
#pragma once

#include <platform/WinTypes.h>

namespace gdi {

void forgetFrameworkObject(HGDIOBJ handle);
void forgetFrameworkDC(HDC handle);

} // namespace gdi
