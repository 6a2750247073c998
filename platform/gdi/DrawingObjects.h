// Pens, brushes, fonts and bitmaps as the handle table holds them.
#pragma once

#include "gdi/HandleTable.h"
#include "gdi/Surface.h"

#include <platform/Gdi.h>

#include <array>
#include <cstdint>

namespace gdi {

struct PenObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    explicit PenObject(const LOGPEN& log) : Object(kKind), log(log) {}
    LOGPEN log;
};

struct BrushObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    BrushObject() : Object(kKind) {}

    LOGBRUSH log{};
    // BS_PATTERN: the bitmap's top-left 8 x 8 pixels, copied when the brush is made. A monochrome
    // pattern keeps its bits (bit 7 = column 0, set = white) and takes its colours from the context.
    bool monoPattern = false;
    std::array<std::uint8_t, 8> monoRows{};
    SurfacePtr colorPattern; // 8 x 8, the bitmap's format
};

struct FontObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Font;
    explicit FontObject(const LOGFONT& log) : Object(kKind), log(log) {}
    LOGFONT log;
};

struct BitmapObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    BitmapObject(SurfacePtr surface, bool dibSection)
        : Object(kKind), surface(std::move(surface)), dibSection(dibSection) {}

    SurfacePtr surface;
    bool dibSection;
    // The memory context the bitmap is selected into (a bitmap is selected into one at a time, except
    // the stock default bitmap of new memory contexts).
    void* selectedInto = nullptr;
};

} // namespace gdi
