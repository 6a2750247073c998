// Where everything sits on the showcase picture. The sections draw at these places and the tests read
// pixels back at them, so both take them from here.
#pragma once

#include <platform/Geometry.h>
#include <platform/WinTypes.h>

#include <array>
#include <string_view>

namespace showcase {

inline constexpr int kCanvasWidth = 1064;
inline constexpr int kMargin = 24;
inline constexpr int kGap = 16;
inline constexpr int kContentWidth = kCanvasWidth - 2 * kMargin;

inline constexpr COLORREF kPageColour = RGB(255, 255, 255);
inline constexpr COLORREF kPanelColour = RGB(246, 246, 246);
inline constexpr COLORREF kPanelFrameColour = RGB(208, 208, 208);
inline constexpr COLORREF kHeadingColour = RGB(0, 0, 96);
inline constexpr COLORREF kCaptionColour = RGB(80, 80, 80);
// The checkerboard behind the symbols, which shows where their masks let the background through.
inline constexpr COLORREF kCheckDark = RGB(214, 214, 214);
inline constexpr COLORREF kCheckLight = RGB(255, 255, 255);

// Each section's panel; its heading stands just above it.
inline constexpr int kHeadingHeight = 22;
inline constexpr CRect kSymbolPanel(kMargin, 92, kMargin + kContentWidth, 92 + 118);
inline constexpr CRect kLinePanel(kMargin, kSymbolPanel.bottom + 12 + kHeadingHeight, kMargin + 300,
                                  kSymbolPanel.bottom + 12 + kHeadingHeight + 206);
inline constexpr CRect kPenPanel(kLinePanel.right + kGap, kLinePanel.top, kLinePanel.right + kGap + 392,
                                 kLinePanel.bottom);
inline constexpr CRect kTintPanel(kPenPanel.right + kGap, kLinePanel.top, kMargin + kContentWidth,
                                  kLinePanel.bottom);
inline constexpr CRect kTrackerPanel(kMargin, kLinePanel.bottom + 12 + kHeadingHeight,
                                     kMargin + kContentWidth, kLinePanel.bottom + 12 + kHeadingHeight + 100);
inline constexpr CRect kRasterPanel(kMargin, kTrackerPanel.bottom + 12 + kHeadingHeight,
                                    kMargin + kContentWidth,
                                    kTrackerPanel.bottom + 12 + kHeadingHeight + 196);
inline constexpr CRect kTextPanel(kMargin, kRasterPanel.bottom + 12 + kHeadingHeight, kMargin + 630,
                                  kRasterPanel.bottom + 12 + kHeadingHeight + 188);
inline constexpr CRect kPalettePanel(kTextPanel.right + kGap, kTextPanel.top, kMargin + kContentWidth,
                                     kTextPanel.bottom);
inline constexpr CRect kPicturePanel(kMargin, kTextPanel.bottom + 12 + kHeadingHeight,
                                     kMargin + kContentWidth, kTextPanel.bottom + 12 + kHeadingHeight + 244);
inline constexpr int kCanvasHeight = kPicturePanel.bottom + kMargin;

// ---- Symbols: one cell each, the 32-pixel image above the 16-pixel one, the name beneath ----
inline constexpr std::array<std::string_view, 17> kBuiltInSymbolNames = {
    "shortcut", "exclamat", "kiverr",  "initwait", "alarm",   "comp",   "defrost",  "door",    "fan",
    "off",      "on",       "redhand", "snowflk",  "standby", "transp", "casectrl", "trevask",
};
inline constexpr int kSymbolCellWidth = kContentWidth / 17;

constexpr CRect symbolCell(int i) {
    const int left = kSymbolPanel.left + (kContentWidth - 17 * kSymbolCellWidth) / 2 + i * kSymbolCellWidth;
    return {left, kSymbolPanel.top, left + kSymbolCellWidth, kSymbolPanel.bottom};
}
constexpr CPoint largeSymbolOrigin(int i) {
    return {symbolCell(i).left + (kSymbolCellWidth - 32) / 2, kSymbolPanel.top + 12};
}
constexpr CPoint smallSymbolOrigin(int i) {
    return {symbolCell(i).left + (kSymbolCellWidth - 16) / 2, kSymbolPanel.top + 62};
}
inline constexpr int kSymbolNameTop = kSymbolPanel.top + 92;

// ---- Selection tint: a coloured area whose right half is tinted ----
inline constexpr COLORREF kSelectionTint = 0xFFCDCD;
inline constexpr CRect kTintArea(kTintPanel.left + 14, kTintPanel.top + 14, kTintPanel.right - 14,
                                 kTintPanel.top + 150);
inline constexpr CRect kTintedHalf(kTintArea.left + kTintArea.Width() / 2, kTintArea.top, kTintArea.right,
                                   kTintArea.bottom);
// The area's colour stripes, top to bottom, and where a test finds one of them in both halves.
inline constexpr std::array<COLORREF, 4> kTintStripeColours = {RGB(255, 255, 0), RGB(0, 192, 0),
                                                               RGB(255, 96, 0), RGB(64, 160, 255)};
inline constexpr int kTintStripeHeight = 18;
constexpr CPoint tintProbe(int stripe, bool tinted) {
    return {tinted ? kTintArea.right - 6 : kTintArea.left + 6,
            kTintArea.top + stripe * kTintStripeHeight + kTintStripeHeight / 2};
}

// ---- Rectangle trackers: one rectangle per style, side by side ----
inline constexpr int kTrackerCount = 8;
inline constexpr int kTrackerStep = kContentWidth / kTrackerCount;
constexpr CRect trackerRect(int i) {
    const int left = kTrackerPanel.left + 22 + i * kTrackerStep;
    return {left, kTrackerPanel.top + 16, left + 84, kTrackerPanel.top + 56};
}

// ---- Raster operations: the three inputs in the first row, the codes in the second ----
inline constexpr int kRasterTileSize = 56;
inline constexpr int kRasterInputCount = 3;
inline constexpr int kRasterTileCount = 14;
inline constexpr int kRasterTileStep = 90;
inline constexpr int kRasterRowIndent =
    (kContentWidth - (kRasterTileCount - kRasterInputCount - 1) * kRasterTileStep - kRasterTileSize) / 2;
constexpr CPoint rasterTileOrigin(int i) {
    const bool bInput = i < kRasterInputCount;
    return {kRasterPanel.left + kRasterRowIndent + (bInput ? i : i - kRasterInputCount) * kRasterTileStep,
            kRasterPanel.top + (bInput ? 12 : 104)};
}

// ---- The bitmap file on the displays: three pictures side by side ----
inline constexpr int kPictureSlotWidth = (kContentWidth - 16 - 2 * kGap) / 3;
constexpr CPoint pictureOrigin(int slot) {
    return {kPicturePanel.left + 8 + slot * (kPictureSlotWidth + kGap), kPicturePanel.top + 8};
}

} // namespace showcase
