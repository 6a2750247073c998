#include "Lettering.h"

#include "SavedDcState.h"

#include <cstring>

namespace showcase {

namespace {

void createBold(CFont& font, int nPixels) {
    font.CreateFont(-nPixels, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

int length(const char* pszText) {
    return static_cast<int>(std::strlen(pszText));
}

} // namespace

Lettering::Lettering(CDC& dc) {
    createBold(m_titleFont, 22);
    createBold(m_headingFont, 14);
    m_captionFont.CreatePointFont(80, "MS Sans Serif", &dc);
}

void Lettering::title(CDC& dc, CPoint pt, const char* pszText) {
    write(dc, pt, pszText, m_titleFont, kHeadingColour);
}

void Lettering::section(CDC& dc, const CRect& rcPanel, const char* pszHeading) {
    write(dc, CPoint(rcPanel.left, rcPanel.top - kHeadingHeight + 2), pszHeading, m_headingFont,
          kHeadingColour);
    dc.FillSolidRect(&rcPanel, kPanelColour);
    CBrush frame(kPanelFrameColour);
    dc.FrameRect(&rcPanel, &frame);
}

void Lettering::caption(CDC& dc, CPoint pt, const char* pszText, COLORREF crText) {
    write(dc, pt, pszText, m_captionFont, crText);
}

void Lettering::centredCaption(CDC& dc, int x, int y, const char* pszText) {
    caption(dc, CPoint(x - captionExtent(dc, pszText).cx / 2, y), pszText);
}

CSize Lettering::captionExtent(CDC& dc, const char* pszText) {
    SavedDcState saved(dc);
    dc.SelectObject(&m_captionFont);
    return dc.GetTextExtent(pszText, length(pszText));
}

void Lettering::write(CDC& dc, CPoint pt, const char* pszText, CFont& font, COLORREF crText) {
    SavedDcState saved(dc);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(crText);
    dc.TextOut(pt.x, pt.y, pszText, length(pszText));
}

} // namespace showcase
