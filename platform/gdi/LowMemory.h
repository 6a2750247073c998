// Calls of the layer that allocate as they go (loading images, making and drawing icons, image lists)
// end with their documented failure value when memory runs out, and the last error then says
// ERROR_NOT_ENOUGH_MEMORY: an allocation failure never leaves the layer.
#pragma once

#include <platform/LastError.h>

#include <new>
#include <utility>

namespace gdi {

template <typename R, typename Call> R failingOnLowMemory(R failure, Call&& call) noexcept {
    try {
        return std::forward<Call>(call)();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

} // namespace gdi
