// Where the mimic lies in the window: the zoom (mimic units per window pixel, a ratio of small whole
// numbers) and the scroll position (window pixels). The window shows the off-screen mimic through
// pieces aligned to whole source pixels, so a piece repainted alone matches the same area of a full
// repaint pixel for pixel.
#pragma once

#include <platform/Geometry.h>

#include <array>

namespace livemimic {

// num / den mimic units per window pixel.
struct ZoomLevel {
    int num;
    int den;
};
inline constexpr std::array<ZoomLevel, 7> kZoomLevels{
    {{2, 1}, {8, 5}, {5, 4}, {1, 1}, {4, 5}, {5, 8}, {1, 2}}};
inline constexpr int kNormalZoom = 3;
// A multiple of every numerator: a mimic whose sides are multiples of it is whole pixels wide at every
// zoom level.
inline constexpr int kMimicGrain = 40;

// A window area and the mimic area it shows.
struct Piece {
    CRect window;
    CRect mimic;
};

class ViewGeometry {
public:
    // mimicSize is rounded up to multiples of kMimicGrain (where the result is not too large a mimic).
    ViewGeometry(CSize mimicSize, CSize viewSize);

    CSize mimicSize() const { return m_mimicSize; }
    CSize viewSize() const { return m_viewSize; }
    int zoomLevel() const { return m_zoomLevel; }
    ZoomLevel zoom() const { return kZoomLevels[static_cast<std::size_t>(m_zoomLevel)]; }
    float ratio() const { return static_cast<float>(zoom().num) / static_cast<float>(zoom().den); }
    CPoint scroll() const { return m_scroll; }

    // Each keeps the scroll position within its range; false when nothing changed. A zoom keeps the
    // mimic point under anchor (a window point) where it is.
    bool setZoomLevel(int level, CPoint anchor = CPoint(0, 0));
    bool setScroll(CPoint scroll);
    bool setViewSize(CSize viewSize);
    bool setMimicSize(CSize mimicSize);

    // The mimic's extent in window pixels, and the largest scroll position.
    CSize windowExtent() const;
    CPoint maxScroll() const;

    // The window area that shows a mimic area (outward to whole pixels).
    CRect windowOf(const CRect& mimicRect) const;
    // The window area (outward) and the mimic area that cover a window area, aligned to whole source
    // pixels and cut to the mimic's extent; empty when the area shows none of the mimic.
    Piece pieceFor(const CRect& windowRect) const;
    // The mimic point under a window point.
    CPoint mimicPoint(CPoint windowPoint) const;
    // The mimic area a window area shows (outward to whole mimic units).
    CRect mimicOf(const CRect& windowRect) const;

private:
    CPoint clamped(CPoint scroll) const;

    CSize m_mimicSize;
    CSize m_viewSize;
    int m_zoomLevel = kNormalZoom;
    CPoint m_scroll;
};

} // namespace livemimic
