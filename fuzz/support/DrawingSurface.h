// A small memory context on a 32-bit bitmap for the targets that draw what they loaded: drawing must
// stay inside the surface whatever was loaded.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>

namespace fuzz {

class DrawingSurface {
public:
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 40;

    DrawingSurface();
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

} // namespace fuzz
