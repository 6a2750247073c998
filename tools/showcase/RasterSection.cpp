// Ternary raster operations on one destination, one source and one brush: each tile shows what a code
// makes of every combination of their colours.
#include "Canvas.h"
#include "Layout.h"
#include "SavedDcState.h"
#include "Sections.h"

namespace showcase {

namespace {

constexpr int kBand = kRasterTileSize / 4;

// Destination: four vertical bands; source: four horizontal bands.
void drawDestination(CDC& dc, CPoint pt) {
    static constexpr COLORREF kBands[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 220, 0), RGB(0, 170, 0)};
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(pt.x + i * kBand, pt.y, kBand, kRasterTileSize, kBands[i]);
}

void drawSource(CDC& dc) {
    static constexpr COLORREF kBands[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(230, 0, 0), RGB(0, 60, 255)};
    for (int i = 0; i < 4; ++i)
        dc.FillSolidRect(0, i * kBand, kRasterTileSize, kBand, kBands[i]);
}

struct Operation {
    DWORD dwRop;
    const char* pszName;
    const char* pszFormula; // D destination, S source, P brush
};

// Tiles 3 onwards: the destination combined with the source and the brush.
constexpr Operation kOperations[] = {
    {SRCAND, "SRCAND", "D and S"},
    {SRCPAINT, "SRCPAINT", "D or S"},
    {SRCINVERT, "SRCINVERT", "D xor S"},
    {SRCERASE, "SRCERASE", "S and not D"},
    {NOTSRCCOPY, "NOTSRCCOPY", "not S"},
    {NOTSRCERASE, "NOTSRCERASE", "not (D or S)"},
    {MERGECOPY, "MERGECOPY", "P and S"},
    {MERGEPAINT, "MERGEPAINT", "D or not S"},
    {PATINVERT, "PATINVERT", "D xor P"},
    {DSTINVERT, "DSTINVERT", "not D"},
    {0x00B8074A, "0xB8074A", "P where S black"},
};
static_assert(kRasterInputCount + std::size(kOperations) == kRasterTileCount);

constexpr const char* kNote[] = {
    "Each tile below: the destination D drawn, then BitBlt of the source S with the brush P selected, "
    "combined by",
    "the code under the tile, bit by bit in every colour channel. A code needs no name: 0xB8074A paints the "
    "brush",
    "where the source is black and keeps the destination where it is white.",
};

void caption(CDC& dc, Lettering& lettering, CPoint ptTile, const char* pszName, const char* pszFormula) {
    const int x = ptTile.x + kRasterTileSize / 2;
    lettering.centredCaption(dc, x, ptTile.y + kRasterTileSize + 4, pszName);
    if (pszFormula)
        lettering.centredCaption(dc, x, ptTile.y + kRasterTileSize + 18, pszFormula);
}

} // namespace

void drawRasterOperations(CDC& dc, Lettering& lettering) {
    lettering.section(dc, kRasterPanel,
                      "Raster operations: BitBlt and PatBlt, every code from its truth table");
    Canvas source(kRasterTileSize, kRasterTileSize, RGB(255, 255, 255));
    if (!source.valid())
        return;
    drawSource(source.dc());

    CBrush brush(HS_DIAGCROSS, RGB(0, 0, 160));
    SavedDcState saved(dc);
    dc.SelectObject(&brush);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));

    drawDestination(dc, rasterTileOrigin(0));
    dc.SetBkColor(RGB(255, 255, 255));
    caption(dc, lettering, rasterTileOrigin(0), "destination D", nullptr);
    const CPoint ptSource = rasterTileOrigin(1);
    dc.BitBlt(ptSource.x, ptSource.y, kRasterTileSize, kRasterTileSize, &source.dc(), 0, 0, SRCCOPY);
    caption(dc, lettering, ptSource, "source S", "SRCCOPY");
    const CPoint ptBrush = rasterTileOrigin(2);
    dc.PatBlt(ptBrush.x, ptBrush.y, kRasterTileSize, kRasterTileSize, PATCOPY);
    caption(dc, lettering, ptBrush, "brush P", "PATCOPY");

    const CPoint ptNote(rasterTileOrigin(kRasterInputCount - 1).x + kRasterTileSize + 40,
                        kRasterPanel.top + 20);
    for (int i = 0; i < 3; ++i)
        lettering.caption(dc, CPoint(ptNote.x, ptNote.y + 14 * i), kNote[i], RGB(0, 0, 0));

    int nTile = kRasterInputCount;
    for (const Operation& op : kOperations) {
        const CPoint pt = rasterTileOrigin(nTile++);
        drawDestination(dc, pt);
        // Filling leaves the fill colour as background colour, which the hatch's gaps take.
        dc.SetBkColor(RGB(255, 255, 255));
        dc.BitBlt(pt.x, pt.y, kRasterTileSize, kRasterTileSize, &source.dc(), 0, 0, op.dwRop);
        caption(dc, lettering, pt, op.pszName, op.pszFormula);
    }
}

} // namespace showcase
