// The selection tint as the library applies it: the area drawn as usual, then ANDed with a light
// colour (SRCAND), which keeps every shape readable and shifts all colours towards the tint.
#include "Canvas.h"
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

#include <DerOde.h>

#include <cstring>

namespace showcase {

namespace {

// Colour stripes, then a small piece of mimic: two symbols and a value text.
void drawTintSubject(CDC& dc) {
    for (int i = 0; i < static_cast<int>(kTintStripeColours.size()); ++i)
        dc.FillSolidRect(kTintArea.left, kTintArea.top + i * kTintStripeHeight, kTintArea.Width(),
                         kTintStripeHeight, kTintStripeColours[static_cast<std::size_t>(i)]);
    const int yMimic = kTintArea.top + static_cast<int>(kTintStripeColours.size()) * kTintStripeHeight;
    dc.FillSolidRect(kTintArea.left, yMimic, kTintArea.Width(), kTintArea.bottom - yMimic,
                     RGB(255, 255, 255));
    g_silSymbols.Draw(&dc, "comp", CPoint(kTintArea.left + 12, yMimic + 16), ILD_TRANSPARENT, 0);
    g_silSymbols.Draw(&dc, "fan", CPoint(kTintArea.right - 44, yMimic + 16), ILD_TRANSPARENT, 0);

    CFont font;
    font.CreatePointFont(140, "MS Sans Serif", &dc);
    SavedDcState saved(dc);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    static constexpr char kValue[] = "-12.5 \xB0"
                                     "C";
    const CSize size = dc.GetTextExtent(kValue, static_cast<int>(std::strlen(kValue)));
    dc.TextOut(kTintArea.CenterPoint().x - size.cx / 2, yMimic + 32 - size.cy / 2, kValue,
               static_cast<int>(std::strlen(kValue)));
}

} // namespace

void drawSelectionTint(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kTintPanel, "Selection: SRCAND with 0xFFCDCD");
    drawTintSubject(dc);

    Canvas tint(kTintedHalf.Width(), kTintedHalf.Height(), kSelectionTint);
    if (tint.valid())
        dc.BitBlt(kTintedHalf.left, kTintedHalf.top, kTintedHalf.Width(), kTintedHalf.Height(), &tint.dc(), 0,
                  0, SRCAND);
    CBrush frame(RGB(120, 120, 120));
    dc.FrameRect(&kTintArea, &frame);
    lettering.caption(dc, CPoint(kTintArea.left, kTintArea.bottom + 6), "as drawn");
    lettering.caption(dc, CPoint(kTintedHalf.left, kTintArea.bottom + 6), "tinted");
    lettering.caption(dc, CPoint(kTintArea.left, kTintArea.bottom + 22),
                      "every channel: destination AND tint");
}

} // namespace showcase
