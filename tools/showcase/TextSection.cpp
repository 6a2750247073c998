// Text in the faces and sizes the mimics use, and a value text in the ways the views draw it. Texts
// are Windows-1252 bytes.
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

#include <cstring>

namespace showcase {

namespace {

constexpr char kSample[] = "Cold room 2: -12.5 \xB0"
                           "C, 68 % rH  \xC4\xD6\xDC \xE4\xF6\xFC \xDF \xE9 \xBD";
constexpr char kValue[] = "-12.5 \xB0"
                          "C";

int length(const char* psz) {
    return static_cast<int>(std::strlen(psz));
}

// One face and size: its name in the caption column, the sample beside it. Returns the next row's top.
int drawFaceRow(CDC& dc, Lettering& lettering, int y, int nPointSize, const char* pszFace,
                const char* pszCaption) {
    CFont font;
    font.CreatePointFont(nPointSize, pszFace, &dc);
    SavedDcState saved(dc);
    dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    lettering.caption(dc, CPoint(kTextPanel.left + 12, y + tm.tmAscent - 10), pszCaption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(kTextPanel.left + 160, y, kSample, length(kSample));
    return y + tm.tmHeight + 8;
}

struct ValueStyle {
    const char* pszCaption;
    COLORREF crText;
    int nBkMode;
    COLORREF crBack;
    int nPointSize;
    bool bClipped;
};

// The value text once per style, side by side, captioned underneath.
void drawValueRow(CDC& dc, Lettering& lettering, int y) {
    static constexpr ValueStyle kStyles[] = {
        {"transparent", RGB(0, 0, 0), TRANSPARENT, 0, 100, false},
        {"opaque", RGB(0, 0, 0), OPAQUE, RGB(255, 255, 0), 100, false},
        {"coloured, 14 pt", RGB(200, 0, 0), TRANSPARENT, 0, 140, false},
        {"ETO_CLIPPED to 40 px", RGB(255, 255, 255), OPAQUE, RGB(0, 0, 128), 100, true},
    };
    int x = kTextPanel.left + 160;
    for (const ValueStyle& style : kStyles) {
        CFont font;
        font.CreatePointFont(style.nPointSize, "MS Sans Serif", &dc);
        SavedDcState saved(dc);
        dc.SelectObject(&font);
        dc.SetTextColor(style.crText);
        dc.SetBkMode(style.nBkMode);
        dc.SetBkColor(style.crBack);
        const CSize size = dc.GetTextExtent(kValue, length(kValue));
        const int yText = y + 20 - size.cy;
        if (style.bClipped) {
            const CRect rcClip(x, yText, x + 40, yText + size.cy);
            dc.ExtTextOut(x, yText, ETO_OPAQUE | ETO_CLIPPED, &rcClip, kValue, length(kValue), nullptr);
        } else {
            dc.ExtTextOut(x, yText, 0, nullptr, kValue, length(kValue), nullptr);
        }
        lettering.caption(dc, CPoint(x, y + 24), style.pszCaption);
        x += 112;
    }
}

} // namespace

void drawText(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kTextPanel, "Text: FreeType faces through fontconfig, point sizes at 96 dpi");
    int y = kTextPanel.top + 12;
    y = drawFaceRow(dc, lettering, y, 80, "MS Sans Serif", "MS Sans Serif 8 pt");
    y = drawFaceRow(dc, lettering, y, 100, "MS Sans Serif", "MS Sans Serif 10 pt");
    y = drawFaceRow(dc, lettering, y, 140, "MS Sans Serif", "MS Sans Serif 14 pt");
    y = drawFaceRow(dc, lettering, y, 100, "Courier New", "Courier New 10 pt");
    y = drawFaceRow(dc, lettering, y, 120, "Times New Roman", "Times New Roman 12 pt");
    lettering.caption(dc, CPoint(kTextPanel.left + 12, y + 6), "a value text:");
    drawValueRow(dc, lettering, y);
}

} // namespace showcase
