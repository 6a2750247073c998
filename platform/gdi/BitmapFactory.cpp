#include "gdi/BitmapFactory.h"

#include "gdi/DrawingObjects.h"

#include <new>

namespace gdi {

bool bitmapSizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           static_cast<long long>(width) * height <= kMaxBitmapPixels;
}

SurfacePtr makeSurface(int width, int height, SurfaceFormat format) {
    if (!bitmapSizeAllowed(width, height))
        return nullptr;
    try {
        return std::make_shared<Surface>(width, height, format);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HBITMAP addBitmap(SurfacePtr surface, bool dibSection) {
    if (!surface)
        return nullptr;
    try {
        return static_cast<HBITMAP>(
            HandleTable::instance().add(std::make_unique<BitmapObject>(std::move(surface), dibSection)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace gdi
