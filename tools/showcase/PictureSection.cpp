// The sample bitmap file on the two kinds of display: as loaded on true colour; on the 256-colour
// palette display without a palette of its own (every colour shown by the nearest static colour);
// and there with a palette of its colours selected and realised. Beside the text, the system palette
// of the palette display before and after realising.
#include "Canvas.h"
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

#include <platform/Display.h>
#include <platform/Icons.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace showcase {

namespace {

// Entries a logical palette may take on the palette display: all but the 20 static colours.
constexpr std::size_t kFreeEntries = 236;

// Sets the palette display for its lifetime and goes back to true colour at its end.
class PaletteDisplay {
public:
    PaletteDisplay() { PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256); }
    ~PaletteDisplay() { PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR); }
    PaletteDisplay(const PaletteDisplay&) = delete;
    PaletteDisplay& operator=(const PaletteDisplay&) = delete;
};

// The distinct colours of a 32-bit DIB section, in the order first met, at most kFreeEntries.
std::vector<COLORREF> distinctColours(CBitmap& bitmap) {
    BITMAP bm{};
    std::vector<COLORREF> colours;
    if (!bitmap.GetBitmap(&bm) || !bm.bmBits || bm.bmBitsPixel != 32)
        return colours;
    const auto* pRows = static_cast<const std::uint8_t*>(bm.bmBits);
    for (int y = 0; y < bm.bmHeight && colours.size() < kFreeEntries; ++y) {
        const auto* pRow = pRows + static_cast<std::size_t>(y) * static_cast<std::size_t>(bm.bmWidthBytes);
        for (int x = 0; x < bm.bmWidth && colours.size() < kFreeEntries; ++x) {
            std::uint32_t rgb = 0;
            std::memcpy(&rgb, pRow + 4 * x, 4);
            const COLORREF cr = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            if (std::find(colours.begin(), colours.end(), cr) == colours.end())
                colours.push_back(cr);
        }
    }
    return colours;
}

bool createPalette(CPalette& palette, const std::vector<COLORREF>& colours) {
    if (colours.empty())
        return false;
    std::vector<std::byte> storage(sizeof(LOGPALETTE) + colours.size() * sizeof(PALETTEENTRY));
    auto* pLog = reinterpret_cast<LOGPALETTE*>(storage.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = static_cast<WORD>(colours.size());
    PALETTEENTRY* pEntries = pLog->palPalEntry;
    for (std::size_t i = 0; i < colours.size(); ++i)
        pEntries[i] = {GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 0};
    return palette.CreatePalette(pLog) != FALSE;
}

// The 256 system palette entries as a 16 x 16 grid of swatches.
void drawSystemPalette(CDC& dc, HDC hdcDisplay, CPoint ptOrigin) {
    std::array<PALETTEENTRY, 256> entries{};
    const UINT nEntries = GetSystemPaletteEntries(hdcDisplay, 0, 256, entries.data());
    constexpr int kCell = 9;
    for (UINT i = 0; i < nEntries; ++i) {
        const PALETTEENTRY& e = entries[i];
        dc.FillSolidRect(ptOrigin.x + static_cast<int>(i % 16) * kCell,
                         ptOrigin.y + static_cast<int>(i / 16) * kCell, kCell - 1, kCell - 1,
                         RGB(e.peRed, e.peGreen, e.peBlue));
    }
}

struct Picture {
    CBitmap bitmap;
    CDC dc;
    CBitmap* pOld = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    ~Picture() {
        if (pOld)
            dc.SelectObject(pOld);
    }
};

// Loads the file as a DIB section and selects it into a memory context.
std::string loadPicture(Picture& picture, const std::filesystem::path& path) {
    const std::string file = path.string();
    auto hBitmap = static_cast<HBITMAP>(
        LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!hBitmap)
        return "cannot load the picture " + file + ": " + PlatformGetImageLoadProblem();
    picture.bitmap.Attach(hBitmap);
    BITMAP bm{};
    picture.bitmap.GetBitmap(&bm);
    picture.nWidth = std::min<int>(bm.bmWidth, kPictureSlotWidth);
    picture.nHeight = std::min<int>(bm.bmHeight, kPicturePanel.Height() - 36);
    if (!picture.dc.CreateCompatibleDC(nullptr) || !(picture.pOld = picture.dc.SelectObject(&picture.bitmap)))
        return "cannot select the picture " + file + " into a memory context";
    return "";
}

void captionPicture(CDC& dc, Lettering& lettering, int nSlot, const Picture& picture, const char* pszLine1,
                    const char* pszLine2) {
    const CPoint pt = pictureOrigin(nSlot);
    lettering.caption(dc, CPoint(pt.x + 4, pt.y + picture.nHeight + 5), pszLine1);
    lettering.caption(dc, CPoint(pt.x + 4, pt.y + picture.nHeight + 18), pszLine2);
}

// On the palette display: the picture drawn into a screen-compatible (8-bit) bitmap, first with the
// default palette, then with its own; each result copied onto the true-colour canvas.
std::string drawOnPaletteDisplay(CDC& dc, Lettering& lettering, Picture& picture) {
    const std::vector<COLORREF> colours = distinctColours(picture.bitmap);
    PaletteDisplay display;
    CDC screen;
    if (!screen.Attach(::GetDC(nullptr)))
        return "no screen context on the palette display";
    CBitmap shown;
    const BOOL bMade = shown.CreateCompatibleBitmap(&screen, picture.nWidth, picture.nHeight);
    ::ReleaseDC(nullptr, screen.Detach());
    CDC display256;
    if (!bMade || !display256.CreateCompatibleDC(nullptr))
        return "no 8-bit bitmap on the palette display";
    CPalette palette;
    if (!createPalette(palette, colours))
        return "no palette from the picture's colours";

    CBitmap* pOld = display256.SelectObject(&shown);
    display256.BitBlt(0, 0, picture.nWidth, picture.nHeight, &picture.dc, 0, 0, SRCCOPY);
    CPoint pt = pictureOrigin(1);
    dc.BitBlt(pt.x, pt.y, picture.nWidth, picture.nHeight, &display256, 0, 0, SRCCOPY);
    drawSystemPalette(dc, display256, CPoint(kPalettePanel.left + 16, kPalettePanel.top + 14));

    CPalette* pOldPalette = display256.SelectPalette(&palette, FALSE);
    const UINT nRealised = display256.RealizePalette();
    display256.BitBlt(0, 0, picture.nWidth, picture.nHeight, &picture.dc, 0, 0, SRCCOPY);
    pt = pictureOrigin(2);
    dc.BitBlt(pt.x, pt.y, picture.nWidth, picture.nHeight, &display256, 0, 0, SRCCOPY);
    drawSystemPalette(dc, display256, CPoint(kPalettePanel.left + 186, kPalettePanel.top + 14));
    display256.SelectPalette(pOldPalette, FALSE);
    display256.SelectObject(pOld);

    captionPicture(dc, lettering, 1, picture, "256-colour palette display, no palette selected:",
                   "each colour shown as the nearest static colour");
    const std::string realised =
        "its " + std::to_string(colours.size()) + " colours as a palette, selected and realised";
    captionPicture(dc, lettering, 2, picture, "256-colour palette display,", realised.c_str());
    const int yCaption = kPalettePanel.top + 14 + 16 * 9 + 6;
    lettering.caption(dc, CPoint(kPalettePanel.left + 16, yCaption), "the static colours alone");
    const std::string entries = "after RealizePalette: " + std::to_string(nRealised) + " entries";
    lettering.caption(dc, CPoint(kPalettePanel.left + 186, yCaption), entries.c_str());
    return "";
}

} // namespace

std::string drawPictureOnDisplays(CDC& dc, Lettering& lettering, const std::filesystem::path& path) {
    lettering.section(dc, kPicturePanel,
                      "A bitmap file on both displays: the sample plant's floor plan, 8 bits a pixel");
    lettering.section(dc, kPalettePanel, "System palette of the 256-colour display");
    Picture picture;
    if (std::string problem = loadPicture(picture, path); !problem.empty())
        return problem;

    const CPoint pt = pictureOrigin(0);
    dc.BitBlt(pt.x, pt.y, picture.nWidth, picture.nHeight, &picture.dc, 0, 0, SRCCOPY);
    captionPicture(dc, lettering, 0, picture, "true-colour display:", "LoadImage as a DIB section, BitBlt");
    return drawOnPaletteDisplay(dc, lettering, picture);
}

} // namespace showcase
