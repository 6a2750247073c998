// The picture's logical palette and its identity form.
#include "DibPalette.h"

#include "DIB.h"

#include <platform/Wnd.h>

#include <cstddef>
#include <vector>

namespace {

// Flag of system entry i: the static colours sit in the first and the last nStatic / 2 entries.
BYTE IdentityFlag(int i, int nStatic, int nSize) {
    const int nHalf = nStatic / 2;
    return (i >= nHalf && i < nSize - nHalf) ? PC_NOCOLLAPSE : 0;
}

} // namespace

BOOL CDibPalette::CreateFromDib(CDIB* pDib) {
    const int nColors = pDib ? pDib->GetNumColors() : 0;
    const RGBQUAD* pTable = pDib ? pDib->GetClrTabAddress() : nullptr;
    if (m_hObject || !pTable || nColors < 1 || nColors > CDIB::kColorSlots)
        return 0;
    std::vector<BYTE> abyLogPalette(sizeof(LOGPALETTE) +
                                    sizeof(PALETTEENTRY) * static_cast<std::size_t>(nColors));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(abyLogPalette.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = static_cast<WORD>(nColors);
    PALETTEENTRY* pEntries = pLogPalette->palPalEntry;
    for (int i = 0; i < nColors; ++i)
        pEntries[i] = PALETTEENTRY{pTable[i].rgbRed, pTable[i].rgbGreen, pTable[i].rgbBlue, 0};
    return CreatePalette(pLogPalette);
}

BOOL CDibPalette::MakeIdentity(CWnd* pWnd) {
    CClientDC dc(pWnd);
    if (!(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
        return 0;
    const int nStatic = dc.GetDeviceCaps(NUMCOLORS);
    const int nSize = dc.GetDeviceCaps(SIZEPALETTE);
    // The entries are read into room for kMaxEntries; a larger system palette could not be the
    // identity of 8-bit pixels anyway, so the palette stays as it is.
    if (nStatic < 0 || nStatic > kMaxEntries || nSize < 1 || nSize > kMaxEntries)
        return 0;

    // Switching the statics off and on again empties the system palette of other programs' colours.
    ::SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
    ::SetSystemPaletteUse(dc, SYSPAL_STATIC);
    CPalette* pOld = dc.SelectPalette(this, FALSE);
    dc.RealizePalette();
    dc.SelectPalette(pOld, FALSE);

    PALETTEENTRY aEntries[kMaxEntries] = {};
    ::GetSystemPaletteEntries(dc, 0, static_cast<UINT>(nSize), aEntries);
    for (int i = 0; i < nSize; ++i)
        aEntries[i].peFlags = IdentityFlag(i, nStatic, nSize);
    if (!ResizePalette(static_cast<UINT>(nSize)))
        return 0;
    return SetPaletteEntries(0, static_cast<UINT>(nSize), aEntries) == static_cast<UINT>(nSize);
}
