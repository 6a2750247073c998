/*
 * Finds which parts of a new frame differ from the copy of what was sent, and brings the copy up
 * to date. takeChanges clips the area, walks it by rows of tiles, merges neighbouring changed
 * tiles into runs and lets a run extend a rectangle that ended directly above it. Only after the
 * whole comparison does take copy the resulting rectangles into m_pixels. The caller has to send
 * every rectangle returned, since the copy already counts them as sent.
 */
#include "FrameShadow.h"

#include <algorithm>
#include <cstring>

namespace webmimic {
namespace {

// A run of changed tiles in one row of tiles, in pixels.
struct Run {
    // x0 is inside the run and x1 just past it, so the width is x1 - x0.
    int x0;
    int x1;
};

std::vector<PixelRect> joinedPerRow(const std::vector<PixelRect>& rects) {
    std::vector<PixelRect> rows;
    for (const PixelRect& rect : rects) {
        auto same = std::find_if(rows.begin(), rows.end(), [&](const PixelRect& r) { return r.y == rect.y; });
        if (same == rows.end()) {
            rows.push_back(rect);
            continue;
        }
        // The joined rectangle spans the gap as well: x 0, width 16 and x 64, width 32 become x 0,
        // width 96. The larger height is kept so that no changed tile is lost, and rectangles of
        // different rows may then overlap.
        const int x1 = std::max(same->x + same->width, rect.x + rect.width);
        same->x = std::min(same->x, rect.x);
        same->width = x1 - same->x;
        same->height = std::max(same->height, rect.height);
    }
    return rows;
}

} // namespace

void FrameShadow::reset(const Surface& surface) {
    m_width = surface.width;
    m_height = surface.height;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    take(surface, PixelRect{0, 0, m_width, m_height});
}

bool FrameShadow::tileDiffers(const Surface& surface, int x0, int y0, int x1, int y1) const {
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
    // The copy's rows lie m_width pixels apart, the surface's rows stride pixels, so each row is
    // compared by itself.
    for (int y = y0; y < y1; ++y)
        if (std::memcmp(surface.row(y) + x0, m_pixels.data() + static_cast<std::size_t>(y) * m_width + x0,
                        bytes))
            return true;
    return false;
}

void FrameShadow::take(const Surface& surface, const PixelRect& rect) {
    const std::size_t bytes = static_cast<std::size_t>(rect.width) * sizeof(std::uint32_t);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        std::memcpy(m_pixels.data() + static_cast<std::size_t>(y) * m_width + rect.x, surface.row(y) + rect.x,
                    bytes);
}

std::vector<PixelRect> FrameShadow::takeChanges(const Surface& surface, PixelRect area) {
    if (surface.width != m_width || surface.height != m_height) {
        reset(surface);
        return {PixelRect{0, 0, m_width, m_height}};
    }
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, m_width);
    const int bottom = std::min(area.y + area.height, m_height);
    std::vector<PixelRect> rects; // open rectangles may still grow downwards
    std::vector<std::size_t> open;
    // Rounding down keeps tiles aligned to the frame, not to the area: with top 20 the first row
    // starts at ty 16 and covers y 20 to 32. An area outside the frame runs no loop and yields
    // nothing.
    for (int ty = top / kTile * kTile; ty < bottom; ty += kTile) {
        const int y0 = std::max(ty, top);
        const int y1 = std::min(ty + kTile, bottom);
        std::vector<Run> runs;
        for (int tx = left / kTile * kTile; tx < right; tx += kTile) {
            const int x0 = std::max(tx, left);
            const int x1 = std::min(tx + kTile, right);
            if (!tileDiffers(surface, x0, y0, x1, y1))
                continue;
            // Tiles that touch form one run: 16..32 and 32..48 become 16..48.
            if (!runs.empty() && runs.back().x1 == x0)
                runs.back().x1 = x1;
            else
                runs.push_back({x0, x1});
        }
        std::vector<std::size_t> stillOpen;
        for (const Run& run : runs) {
            // open holds indexes, not pointers, because push_back on rects may move its elements.
            // Only a run of exactly the same columns extends a rectangle.
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return rects[i].x == run.x0 && rects[i].width == run.x1 - run.x0;
            });
            if (above != open.end()) {
                rects[*above].height = y1 - rects[*above].y;
                stillOpen.push_back(*above);
            } else {
                rects.push_back(PixelRect{run.x0, y0, run.x1 - run.x0, y1 - y0});
                stillOpen.push_back(rects.size() - 1);
            }
        }
        // A rectangle not continued in this row closes for good; growing it later would cover the
        // rows between.
        open = std::move(stillOpen);
    }
    if (rects.size() > kMaxRects)
        rects = joinedPerRow(rects);
    // Without this copy the same tiles would be reported again at the next call.
    for (const PixelRect& rect : rects)
        take(surface, rect);
    return rects;
}

} // namespace webmimic
