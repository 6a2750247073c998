/*
 * Formats a parameter view's place for messages and finds which parameter views differ between two
 * layouts.
 */
#include "Layout.h"

#include <algorithm>

namespace layouts {

std::string ParmViewPlace::text() const {
    return address + " " + typeName + " " + std::to_string(x) + "," + std::to_string(y);
}

std::vector<std::size_t> changedParmViews(const Layout& before, const Layout& after) {
    std::vector<std::size_t> changed;
    // The shorter list bounds the walk, so surplus parameter views go unreported.
    const std::size_t count = std::min(before.parmViews.size(), after.parmViews.size());
    for (std::size_t i = 0; i < count; ++i)
        if (before.parmViews[i] != after.parmViews[i])
            changed.push_back(i);
    return changed;
}

} // namespace layouts
