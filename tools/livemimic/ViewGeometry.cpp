#include "ViewGeometry.h"

#include "Mimic.h"

#include <algorithm>

namespace livemimic {
namespace {

int floorDiv(int a, int b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}
int ceilDiv(int a, int b) {
    return -floorDiv(-a, b);
}
int floorTo(int a, int step) {
    return floorDiv(a, step) * step;
}
int ceilTo(int a, int step) {
    return ceilDiv(a, step) * step;
}

// Rounded up to the grain, unless that makes it larger than a mimic may be: then the last window pixels
// at the far edges show less than a whole step of the zoom.
CSize grained(CSize size) {
    const CSize exact(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
    const CSize rounded(ceilTo(exact.cx, kMimicGrain), ceilTo(exact.cy, kMimicGrain));
    return static_cast<long long>(rounded.cx) * rounded.cy <= mimic::kMaxMimicPixels ? rounded : exact;
}

} // namespace

ViewGeometry::ViewGeometry(CSize mimicSize, CSize viewSize)
    : m_mimicSize(grained(mimicSize)),
      m_viewSize(std::max<int>(viewSize.cx, 0), std::max<int>(viewSize.cy, 0)) {}

bool ViewGeometry::setZoomLevel(int level, CPoint anchor) {
    level = std::clamp(level, 0, static_cast<int>(kZoomLevels.size()) - 1);
    if (level == m_zoomLevel)
        return false;
    const ZoomLevel before = zoom();
    m_zoomLevel = level;
    const ZoomLevel after = zoom();
    const CPoint under((m_scroll.x + anchor.x) * before.num / before.den,
                       (m_scroll.y + anchor.y) * before.num / before.den);
    m_scroll = clamped(
        CPoint(under.x * after.den / after.num - anchor.x, under.y * after.den / after.num - anchor.y));
    return true;
}

bool ViewGeometry::setScroll(CPoint scroll) {
    const CPoint next = clamped(scroll);
    if (next == m_scroll)
        return false;
    m_scroll = next;
    return true;
}

bool ViewGeometry::setViewSize(CSize viewSize) {
    const CSize next(std::max<int>(viewSize.cx, 0), std::max<int>(viewSize.cy, 0));
    if (next == m_viewSize)
        return false;
    m_viewSize = next;
    m_scroll = clamped(m_scroll);
    return true;
}

bool ViewGeometry::setMimicSize(CSize mimicSize) {
    const CSize next = grained(mimicSize);
    if (next == m_mimicSize)
        return false;
    m_mimicSize = next;
    m_scroll = clamped(m_scroll);
    return true;
}

CSize ViewGeometry::windowExtent() const {
    const ZoomLevel z = zoom();
    return CSize(m_mimicSize.cx * z.den / z.num, m_mimicSize.cy * z.den / z.num);
}

CPoint ViewGeometry::maxScroll() const {
    const CSize extent = windowExtent();
    return CPoint(std::max<int>(extent.cx - m_viewSize.cx, 0), std::max<int>(extent.cy - m_viewSize.cy, 0));
}

CPoint ViewGeometry::clamped(CPoint scroll) const {
    const CPoint most = maxScroll();
    return CPoint(std::clamp<int>(scroll.x, 0, most.x), std::clamp<int>(scroll.y, 0, most.y));
}

CRect ViewGeometry::windowOf(const CRect& mimicRect) const {
    const ZoomLevel z = zoom();
    return CRect(floorDiv(mimicRect.left * z.den, z.num) - m_scroll.x,
                 floorDiv(mimicRect.top * z.den, z.num) - m_scroll.y,
                 ceilDiv(mimicRect.right * z.den, z.num) - m_scroll.x,
                 ceilDiv(mimicRect.bottom * z.den, z.num) - m_scroll.y);
}

Piece ViewGeometry::pieceFor(const CRect& windowRect) const {
    const ZoomLevel z = zoom();
    const CSize extent = windowExtent();
    // In scrolled window pixels, out to multiples of den: there the mimic coordinate is whole.
    CRect scrolled(floorTo(windowRect.left + m_scroll.x, z.den), floorTo(windowRect.top + m_scroll.y, z.den),
                   ceilTo(windowRect.right + m_scroll.x, z.den),
                   ceilTo(windowRect.bottom + m_scroll.y, z.den));
    scrolled.left = std::max<int>(scrolled.left, 0);
    scrolled.top = std::max<int>(scrolled.top, 0);
    scrolled.right = std::min<int>(scrolled.right, extent.cx);
    scrolled.bottom = std::min<int>(scrolled.bottom, extent.cy);
    if (scrolled.left >= scrolled.right || scrolled.top >= scrolled.bottom)
        return {};
    Piece piece;
    piece.window = scrolled;
    piece.window.OffsetRect(-m_scroll.x, -m_scroll.y);
    piece.mimic = CRect(scrolled.left * z.num / z.den, scrolled.top * z.num / z.den,
                        scrolled.right * z.num / z.den, scrolled.bottom * z.num / z.den);
    return piece;
}

CPoint ViewGeometry::mimicPoint(CPoint windowPoint) const {
    const ZoomLevel z = zoom();
    return CPoint(floorDiv((windowPoint.x + m_scroll.x) * z.num, z.den),
                  floorDiv((windowPoint.y + m_scroll.y) * z.num, z.den));
}

CRect ViewGeometry::mimicOf(const CRect& windowRect) const {
    const ZoomLevel z = zoom();
    return CRect(floorDiv((windowRect.left + m_scroll.x) * z.num, z.den),
                 floorDiv((windowRect.top + m_scroll.y) * z.num, z.den),
                 ceilDiv((windowRect.right + m_scroll.x) * z.num, z.den),
                 ceilDiv((windowRect.bottom + m_scroll.y) * z.num, z.den));
}

} // namespace livemimic
