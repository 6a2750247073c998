#include "gdi/DrawingTools.h"

#include "gdi/ColorMapping.h"
#include "gdi/DrawingObjects.h"

namespace gdi {

gfx::LinePen penOf(const DcObject& dc) {
    gfx::LinePen pen;
    const auto* object = lookup<PenObject>(dc.state.pen);
    if (!object) {
        pen.style = gfx::PenStyle::Null;
        return pen;
    }
    pen.style = static_cast<gfx::PenStyle>(object->log.lopnStyle & PS_STYLE_MASK);
    pen.width = object->log.lopnWidth.x <= 1 ? 1 : static_cast<int>(object->log.lopnWidth.x);
    pen.color = deviceColor(dc, object->log.lopnColor);
    pen.mix = dc.state.rop2;
    return pen;
}

gfx::LineBackground lineBackgroundOf(const DcObject& dc) {
    return gfx::LineBackground{dc.state.bkMode == OPAQUE, deviceColor(dc, dc.state.bkColor)};
}

std::optional<gfx::Pattern> patternOf(const DcObject& dc, HBRUSH handle) {
    const auto* brush = lookup<BrushObject>(handle);
    if (!brush)
        return std::nullopt;
    const std::optional<std::uint32_t> background =
        dc.state.bkMode == OPAQUE ? std::optional<std::uint32_t>(deviceColor(dc, dc.state.bkColor))
                                  : std::nullopt;
    switch (brush->log.lbStyle) {
    case BS_SOLID:
        return gfx::Pattern::solid(deviceColor(dc, brush->log.lbColor));
    case BS_HATCHED:
        return gfx::Pattern::hatched(static_cast<int>(brush->log.lbHatch),
                                     deviceColor(dc, brush->log.lbColor), background);
    case BS_PATTERN:
        if (brush->monoPattern) {
            // Set bits (white) take the background colour, clear bits the text colour.
            return gfx::Pattern::fromBits(brush->monoRows, deviceColor(dc, dc.state.bkColor),
                                          deviceColor(dc, dc.state.textColor));
        } else {
            gfx::Pattern pattern;
            const Surface& cells = *brush->colorPattern;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const std::uint32_t v = cells.pixels.pixel(x, y);
                    pattern.pixels[static_cast<std::size_t>(y * 8 + x)] =
                        cells.format == dc.surface->format
                            ? v
                            : deviceImageColor(dc, rgbOfPixel(cells.format, v));
                }
            return pattern;
        }
    default: { // BS_NULL
        gfx::Pattern none;
        none.drawn = 0;
        return none;
    }
    }
}

gfx::IntPoint brushOriginOf(const DcObject& dc) {
    return {dc.state.brushOrg.x + dc.area.left, dc.state.brushOrg.y + dc.area.top};
}

} // namespace gdi
