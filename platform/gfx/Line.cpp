#include "gfx/Line.h"

#include "gfx/Clip.h"
#include "gfx/RasterOp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gfx {

namespace {

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// The Bresenham walk of a line in closed form, so clipping can start it anywhere: after k steps the
// major coordinate has moved k pixels and the minor one floor((2k * dMinor + dMajor - 1) / (2 * dMajor)),
// the rounding of the classic error-term loop that steps the minor axis only when past the half.
struct Walk {
    bool xMajor = true;
    std::int64_t fromMajor = 0, fromMinor = 0;
    int stepMajor = 1, stepMinor = 1;
    std::int64_t dMajor = 0, dMinor = 0; // absolute; dMajor is also the number of pixels drawn

    Walk(IntPoint from, IntPoint to) {
        const std::int64_t dx = std::int64_t{to.x} - from.x;
        const std::int64_t dy = std::int64_t{to.y} - from.y;
        xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major = xMajor ? dx : dy;
        const std::int64_t minor = xMajor ? dy : dx;
        fromMajor = xMajor ? from.x : from.y;
        fromMinor = xMajor ? from.y : from.x;
        stepMajor = major < 0 ? -1 : 1;
        stepMinor = minor < 0 ? -1 : 1;
        dMajor = std::llabs(major);
        dMinor = std::llabs(minor);
    }

    // Steps k in [0, dMajor) whose major coordinate lies in [lo, hi]; empty when first > last.
    std::pair<std::int64_t, std::int64_t> stepsWithin(std::int64_t lo, std::int64_t hi) const {
        std::int64_t first = stepMajor > 0 ? lo - fromMajor : fromMajor - hi;
        std::int64_t last = stepMajor > 0 ? hi - fromMajor : fromMajor - lo;
        return {std::max<std::int64_t>(first, 0), std::min<std::int64_t>(last, dMajor - 1)};
    }

    // Walks steps first..last, calling visit(k, x, y) with 64-bit coordinates.
    template <typename Visit> void walk(std::int64_t first, std::int64_t last, Visit&& visit) const {
        if (first > last)
            return;
        const auto twiceMajor = static_cast<unsigned __int128>(2 * dMajor);
        const unsigned __int128 start =
            static_cast<unsigned __int128>(first) * 2u * static_cast<std::uint64_t>(dMinor) +
            static_cast<std::uint64_t>(dMajor - 1);
        auto offset = static_cast<std::int64_t>(start / twiceMajor);
        auto rest = static_cast<std::int64_t>(start % twiceMajor);
        const std::int64_t twiceMinor = 2 * dMinor;
        const auto twiceMajor64 = static_cast<std::int64_t>(twiceMajor);
        for (std::int64_t k = first; k <= last; ++k) {
            const std::int64_t major = fromMajor + stepMajor * k;
            const std::int64_t minor = fromMinor + stepMinor * offset;
            if (xMajor)
                visit(k, major, minor);
            else
                visit(k, minor, major);
            rest += twiceMinor;
            if (rest >= twiceMajor64) {
                rest -= twiceMajor64;
                ++offset;
            }
        }
    }
};

class Plotter {
public:
    Plotter(Bitmap& dst, int mix)
        : m_dst(dst), m_table(ropTableFromMix(mix)),
          m_mask(dst.format() == PixelFormat::Rgb32 ? 0x00FFFFFFu : 0xFFu) {}

    void pixel(int x, int y, std::uint32_t color) {
        m_dst.setPixel(x, y, evalRop(m_table, color, 0, m_dst.pixel(x, y)) & m_mask);
    }

    // Pixels left..right-1 of row y, all inside the surface.
    void span(int y, int left, int right, std::uint32_t color) {
        for (int x = left; x < right; ++x)
            pixel(x, y, color);
    }

private:
    Bitmap& m_dst;
    std::uint8_t m_table;
    std::uint32_t m_mask;
};

bool inside(const IntRect& r, std::int64_t x, std::int64_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void drawCosmetic(const Walk& w, const IntRect& area, Plotter& plot, const LinePen& pen,
                  const LineBackground& background, std::uint32_t startPosition) {
    const std::span<const int> runs = dashRuns(pen.style);
    // Which positions of the dash cycle are on.
    std::vector<bool> on;
    for (std::size_t i = 0; i < runs.size(); ++i)
        on.insert(on.end(), static_cast<std::size_t>(runs[i]), i % 2 == 0);
    const auto cycle = static_cast<std::int64_t>(on.size());

    const std::int64_t lo = w.xMajor ? area.left : area.top;
    const std::int64_t hi = (w.xMajor ? area.right : area.bottom) - 1;
    const auto [first, last] = w.stepsWithin(lo, hi);
    w.walk(first, last, [&](std::int64_t k, std::int64_t x, std::int64_t y) {
        if (!inside(area, x, y))
            return;
        const bool drawOn = cycle == 0 || on[static_cast<std::size_t>((startPosition + k % cycle) % cycle)];
        if (drawOn)
            plot.pixel(static_cast<int>(x), static_cast<int>(y), pen.color);
        else if (background.opaque)
            plot.pixel(static_cast<int>(x), static_cast<int>(y), background.color);
    });
}

// The union of the pen squares along the walk, row by row. On a monotone walk the centres whose squares
// cover a row form one run of steps, so each row's union is one span, found from the extreme centres
// of the rows at both ends of the row's window (x is monotone in y).
void drawWide(const Walk& w, const IntRect& area, Plotter& plot, const LinePen& pen, int width) {
    const int half = width / 2;
    const std::int64_t lo = (w.xMajor ? area.left : area.top) - (width - half) + 1;
    const std::int64_t hi = (w.xMajor ? area.right : area.bottom) - 1 + half;
    const auto [first, last] = w.stepsWithin(lo, hi);
    if (first > last)
        return;

    std::int64_t yMin = 0, yMax = 0;
    bool any = false;
    std::vector<std::int64_t> minX, maxX; // per centre row, from yMin
    std::vector<std::pair<std::int64_t, std::int64_t>> centres;
    centres.reserve(static_cast<std::size_t>(last - first + 1));
    w.walk(first, last, [&](std::int64_t, std::int64_t x, std::int64_t y) {
        centres.emplace_back(x, y);
        yMin = any ? std::min(yMin, y) : y;
        yMax = any ? std::max(yMax, y) : y;
        any = true;
    });
    minX.assign(static_cast<std::size_t>(yMax - yMin + 1), INT64_MAX);
    maxX.assign(minX.size(), INT64_MIN);
    for (const auto& [x, y] : centres) {
        const auto i = static_cast<std::size_t>(y - yMin);
        minX[i] = std::min(minX[i], x);
        maxX[i] = std::max(maxX[i], x);
    }

    for (int row = area.top; row < area.bottom; ++row) {
        // Centres whose squares cover this row.
        const std::int64_t ya = std::max<std::int64_t>(std::int64_t{row} + half - width + 1, yMin);
        const std::int64_t yb = std::min<std::int64_t>(std::int64_t{row} + half, yMax);
        if (ya > yb)
            continue;
        const auto a = static_cast<std::size_t>(ya - yMin);
        const auto b = static_cast<std::size_t>(yb - yMin);
        const std::int64_t left = std::max<std::int64_t>(std::min(minX[a], minX[b]) - half, area.left);
        const std::int64_t right =
            std::min<std::int64_t>(std::max(maxX[a], maxX[b]) - half + width, area.right);
        if (left < right)
            plot.span(row, static_cast<int>(left), static_cast<int>(right), pen.color);
    }
}

} // namespace

std::span<const int> dashRuns(PenStyle style) {
    switch (style) {
    case PenStyle::Dash:
        return kDash;
    case PenStyle::Dot:
        return kDot;
    case PenStyle::DashDot:
        return kDashDot;
    case PenStyle::DashDotDot:
        return kDashDotDot;
    default:
        return {};
    }
}

void drawLine(Bitmap& dst, const IntRect& clip, IntPoint from, IntPoint to, const LinePen& pen,
              const LineBackground& background, LineStyleState& style) {
    if (pen.style == PenStyle::Null)
        return;
    const Walk walk(from, to);
    if (walk.dMajor == 0)
        return;
    const int width = std::clamp(pen.width, 1, kMaxPenWidth);
    const bool styled = width == 1 && !dashRuns(pen.style).empty();
    std::uint32_t startPosition = 0;
    if (styled) {
        std::int64_t cycle = 0;
        for (int run : dashRuns(pen.style))
            cycle += run;
        startPosition = static_cast<std::uint32_t>(style.position % cycle);
        style.position = static_cast<std::uint32_t>((startPosition + walk.dMajor % cycle) % cycle);
    }
    const auto area = clipToSurface(dst.bounds(), clip, dst.bounds());
    if (!area)
        return;
    Plotter plot(dst, pen.mix);
    if (width == 1)
        drawCosmetic(walk, *area, plot, pen, background, startPosition);
    else
        drawWide(walk, *area, plot, pen, width);
}

} // namespace gfx
