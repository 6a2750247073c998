// Logical palettes and the system palette of the display.
#include "gdi/ColorMapping.h"
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/LogicalPalette.h"

#include <platform/Gdi.h>

#include <algorithm>

using namespace gdi;

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
    const PaletteObject* palette = lookup<PaletteObject>(h);
    return palette ? palette->nearestIndex(color) : CLR_INVALID;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    const PaletteObject* palette = lookup<PaletteObject>(hpal);
    if (!palette)
        return 0;
    const auto size = static_cast<UINT>(palette->entries.size());
    if (!pPalEntries)
        return size;
    if (iStart >= size)
        return 0;
    const UINT n = std::min(cEntries, size - iStart);
    std::copy_n(palette->entries.begin() + iStart, n, pPalEntries);
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
    PaletteObject* palette = lookup<PaletteObject>(hpal);
    if (!palette || palette->stock || !pPalEntries)
        return 0;
    const auto size = static_cast<UINT>(palette->entries.size());
    if (iStart >= size)
        return 0;
    const UINT n = std::min(cEntries, size - iStart);
    std::copy_n(pPalEntries, n, palette->entries.begin() + iStart);
    palette->entriesChanged();
    return n;
}

BOOL ResizePalette(HPALETTE hpal, UINT n) {
    PaletteObject* palette = lookup<PaletteObject>(hpal);
    if (!palette || palette->stock || n == 0 || n > 0xFFFF)
        return FALSE;
    palette->entries.resize(n, PALETTEENTRY{0, 0, 0, 0});
    palette->entriesChanged();
    return TRUE;
}

UINT RealizePalette(HDC hdc) {
    DcObject* dc = lookup<DcObject>(hdc);
    if (!dc)
        return GDI_ERROR;
    Display& display = Display::instance();
    if (!display.hasPalette())
        return 0;
    return display.systemPalette().realize(selectedPalette(*dc), !dc->state.paletteBackground);
}

UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    Display& display = Display::instance();
    if (!lookup<DcObject>(hdc) || !display.hasPalette())
        return 0;
    if (!pPalEntries)
        return 256;
    if (iStart >= 256)
        return 0;
    const UINT n = std::min(cEntries, 256 - iStart);
    const SystemPalette& system = display.systemPalette();
    for (UINT i = 0; i < n; ++i) {
        const std::uint32_t rgb = system.color(static_cast<int>(iStart + i));
        pPalEntries[i] = PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                      static_cast<BYTE>(rgb), 0};
    }
    return n;
}

UINT SetSystemPaletteUse(HDC hdc, UINT use) {
    Display& display = Display::instance();
    if (!lookup<DcObject>(hdc) || !display.hasPalette())
        return SYSPAL_ERROR;
    return display.systemPalette().setUse(use);
}

UINT GetSystemPaletteUse(HDC hdc) {
    Display& display = Display::instance();
    if (!lookup<DcObject>(hdc) || !display.hasPalette())
        return SYSPAL_ERROR;
    return display.systemPalette().use();
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DcObject* dc = lookup<DcObject>(hdc);
    if (!dc)
        return CLR_INVALID;
    return colorOfPixel(*dc, deviceColor(*dc, color));
}
