// What the viewers of a mimic have: a copy of the frame as it was last sent. An area that the chain
// repainted is compared with it in tiles of kTile pixels (aligned to the frame), and only the tiles
// that differ travel, merged into few rectangles: runs of changed tiles along a row of tiles, and runs
// of the same columns in the rows below joined to one rectangle.
#pragma once

#include "FrameUpdate.h"

#include <cstdint>
#include <vector>

namespace webmimic {

class FrameShadow {
public:
    static constexpr int kTile = 16;
    // More rectangles than this are joined per row of tiles.
    static constexpr std::size_t kMaxRects = 64;

    // Takes the whole surface as sent.
    void reset(const Surface& surface);
    // The rectangles of area (clipped to the frame) that differ from what was sent; the copy takes
    // them. A frame of another size is all new.
    std::vector<PixelRect> takeChanges(const Surface& surface, PixelRect area);

private:
    bool tileDiffers(const Surface& surface, int x0, int y0, int x1, int y1) const;
    void take(const Surface& surface, const PixelRect& rect);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace webmimic
