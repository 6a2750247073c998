// The showcase's own writing: the title, section headings and captions, in fonts made once a run.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>
#include <platform/Geometry.h>

#include "Layout.h"

namespace showcase {

class Lettering {
public:
    explicit Lettering(CDC& dc);

    void title(CDC& dc, CPoint pt, const char* pszText);
    // Bold, just above the panel, and the panel itself: a light area with a thin frame.
    void section(CDC& dc, const CRect& rcPanel, const char* pszHeading);
    // Small grey text with its top-left corner at pt.
    void caption(CDC& dc, CPoint pt, const char* pszText, COLORREF crText = kCaptionColour);
    // The same, centred on x.
    void centredCaption(CDC& dc, int x, int y, const char* pszText);
    CSize captionExtent(CDC& dc, const char* pszText);

private:
    void write(CDC& dc, CPoint pt, const char* pszText, CFont& font, COLORREF crText);

    CFont m_titleFont;
    CFont m_headingFont;
    CFont m_captionFont;
};

} // namespace showcase
