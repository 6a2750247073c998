// Lines with the platform's rule that the last point is not drawn.
//
// Pixels: the classic Bresenham walk from `from` towards `to` that stops before `to`, so segments
// joined end to start draw every joint once. Along the major axis every step moves one pixel; the
// minor coordinate after k steps is from + round(k * dMinor / dMajor) with halves rounded towards
// `from` (the platform's diamond-exit rule gives the same pixels except on some of those exact halves;
// (0,0)->(4,2) draws (0,0) (1,0) (2,1) (3,1)). A line from a point to itself draws nothing.
//
// Cosmetic pens (width 0 or 1) draw one pixel per step and may be styled. Wide pens (width 2 and more)
// are solid, as the platform makes them: each step stamps a width x width square whose top-left is
// (x - width / 2, y - width / 2), so width 2 covers x-1..x and y-1..y; every pixel of the union is
// drawn once. Widths above kMaxPenWidth draw as kMaxPenWidth.
#pragma once

#include "gfx/Bitmap.h"

#include <cstdint>
#include <span>

namespace gfx {

// The platform's pen styles (PS_SOLID .. PS_INSIDEFRAME).
enum class PenStyle : int {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Null = 5,
    InsideFrame = 6, // solid on lines
};

// Runs in pixels, alternately on and off, starting with on, for a styled cosmetic pen: dash 18 on 6 off;
// dot 3 on 3 off; dash-dot 9, 6, 3, 6; dash-dot-dot 9, 3, 3, 3, 3, 3. Empty for the other styles.
std::span<const int> dashRuns(PenStyle style);

inline constexpr int kMaxPenWidth = 32767;

struct LinePen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    std::uint32_t color = 0; // in the surface's format
    int mix = 13;            // binary mix with the destination, the platform's R2_* code (13: the pen)
};

// The gaps of a styled pen: filled with `color` (in the surface's format, through the same mix) when
// opaque, left alone when transparent.
struct LineBackground {
    bool opaque = false;
    std::uint32_t color = 0;
};

// How far into its dash cycle a styled pen is: passed from one segment to the next, so a polyline's
// pattern runs on across its joints. Every stepped pixel counts, the clipped ones included.
struct LineStyleState {
    std::uint32_t position = 0;
};

// Draws from `from` to `to` (excluding `to`), clipped to the surface and `clip`. Work is bounded by the
// clipped area, whatever the coordinates. A null pen draws nothing and leaves the style state.
void drawLine(Bitmap& dst, const IntRect& clip, IntPoint from, IntPoint to, const LinePen& pen,
              const LineBackground& background, LineStyleState& style);

} // namespace gfx
