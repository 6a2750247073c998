// The rectangle tracker's styles, as parameter views and views show their frames, selection and
// handles, and the inverted dotted frame of a drag.
#include "Layout.h"
#include "Sections.h"

#include <DerOde.h>

#include <platform/RectTracker.h>

namespace showcase {

namespace {

struct TrackerStyle {
    UINT nStyle; // 0: DrawFocusRect instead of a tracker
    const char* pszLine1;
    const char* pszLine2;
};

constexpr TrackerStyle kStyles[] = {
    {CRectTracker::solidLine, "solidLine", nullptr},
    {CRectTracker::dottedLine, "dottedLine", nullptr},
    {CRectTracker::hatchedBorder, "hatchedBorder", nullptr},
    {CRectTracker::solidLine | CRectTracker::resizeInside, "solidLine", "| resizeInside"},
    {CRectTracker::dottedLine | CRectTracker::resizeOutside, "dottedLine", "| resizeOutside"},
    {CRectTracker::solidLine | CRectTracker::hatchInside, "solidLine", "| hatchInside"},
    {CRectTracker::hatchedBorder | CRectTracker::resizeOutside, "hatchedBorder", "| resizeOutside"},
    {0, "DrawFocusRect", "(a drag's frame)"},
};
static_assert(std::size(kStyles) == kTrackerCount);

} // namespace

void drawTrackers(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kTrackerPanel, "Rectangle tracker styles and the focus frame");
    for (int i = 0; i < kTrackerCount; ++i) {
        const CRect rc = trackerRect(i);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        g_silSymbols.Draw(&dc, "fan", CPoint(rc.CenterPoint().x - 8, rc.CenterPoint().y - 8), ILD_TRANSPARENT,
                          1);
        const TrackerStyle& style = kStyles[i];
        if (style.nStyle) {
            const CRectTracker tracker(&rc, style.nStyle);
            tracker.Draw(&dc);
        } else {
            DrawFocusRect(dc, &rc);
        }
        lettering.caption(dc, CPoint(rc.left, rc.bottom + 10), style.pszLine1);
        if (style.pszLine2)
            lettering.caption(dc, CPoint(rc.left, rc.bottom + 23), style.pszLine2);
    }
}

} // namespace showcase
