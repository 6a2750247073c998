// Text output and measurement through the text engine. The reference point of the default alignment is
// the top-left corner of the text cell; glyph masks come from the engine's glyph cache.
#include "gdi/ColorMapping.h"
#include "gdi/DeviceContext.h"
#include "gdi/DrawingObjects.h"
#include "gdi/FontSelection.h"

#include "gfx/Coverage.h"
#include "gfx/Fill.h"

#include <platform/Gdi.h>

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace gdi;

namespace {

DcObject* dcOf(HDC hdc) {
    return lookup<DcObject>(hdc);
}

std::string_view textOf(LPCSTR s, long long count) {
    if (!s || count <= 0)
        return {};
    return std::string_view(s, static_cast<std::size_t>(count));
}

// The top-left of the text cell for a reference point and the context's alignment (surface coordinates).
gfx::IntPoint cellOrigin(const DcObject& dc, POINT reference, const text::Font& font, int width) {
    gfx::IntPoint p = dc.toSurface(reference.x, reference.y);
    const UINT align = dc.state.textAlign;
    if ((align & TA_CENTER) == TA_CENTER)
        p.x -= width / 2;
    else if (align & TA_RIGHT)
        p.x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        p.y -= font.metrics().ascent;
    else if (align & TA_BOTTOM)
        p.y -= font.metrics().height;
    return p;
}

} // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                const INT* lpDx) {
    DcObject* dc = dcOf(hdc);
    if (!dc || (c > 0 && !lpString))
        return FALSE;
    text::Font& font = selectedFont(*dc);
    const std::string_view str = textOf(lpString, c);
    text::TextRun run = font.layout(str);

    // Character positions: the font's advances, or the caller's distances.
    std::vector<int> penX(run.glyphs.size());
    int width = run.extent.cx;
    if (lpDx) {
        int pen = 0;
        for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
            penX[i] = pen;
            pen += lpDx[i];
        }
        width = pen;
    } else {
        for (std::size_t i = 0; i < run.glyphs.size(); ++i)
            penX[i] = run.glyphs[i].penX;
    }

    const bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
    const POINT reference = updateCp ? dc->state.currentPos : POINT{x, y};
    const gfx::IntPoint origin = cellOrigin(*dc, reference, font, width);

    gfx::IntRect clip = dc->clipRect();
    std::optional<gfx::IntRect> box;
    if (lprect)
        box = dc->toSurface(*lprect);
    if (box && (options & ETO_CLIPPED))
        clip = clip.intersected(*box);

    const std::uint32_t background = deviceColor(*dc, dc->state.bkColor);
    if (box && (options & ETO_OPAQUE))
        gfx::fillRect(dc->surface->pixels, dc->clipRect(), *box, background);
    if (dc->state.bkMode == OPAQUE && !str.empty())
        gfx::fillRect(dc->surface->pixels, clip,
                      {origin.x, origin.y, origin.x + width, origin.y + font.metrics().height}, background);

    const std::uint32_t color = deviceColor(*dc, dc->state.textColor);
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        const text::PositionedGlyph& g = run.glyphs[i];
        if (g.glyph->empty())
            continue;
        const gfx::CoverageMask mask{g.glyph->coverage, g.glyph->width, g.glyph->height, g.glyph->width};
        const gfx::IntPoint at{origin.x + penX[i] + (g.x - g.penX), origin.y + g.y};
        gfx::blendCoverage(dc->surface->pixels, clip, at, mask, color);
    }
    if (updateCp)
        dc->state.currentPos.x += width;
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    if (c < 0)
        return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !psizl || c < 0 || (c > 0 && !lpString))
        return FALSE;
    const text::TextExtent extent = selectedFont(*dc).measure(textOf(lpString, c));
    *psizl = SIZE{extent.cx, extent.cy};
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return GetTextExtentPoint32(hdc, lpString, c, lpsz);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !lptm)
        return FALSE;
    const auto* object = lookup<FontObject>(dc->state.font);
    const LOGFONT log = object ? object->log : LOGFONT{};
    const text::FontMetrics& m = selectedFont(*dc).metrics();
    TEXTMETRIC tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    tm.tmWeight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = log.lfItalic;
    tm.tmUnderlined = log.lfUnderline;
    tm.tmStruckOut = log.lfStrikeOut;
    // Outline faces; the low bit set means a variable pitch (the platform's inverted naming).
    tm.tmPitchAndFamily = static_cast<BYTE>((log.lfPitchAndFamily & 0xF0) | 0x06 |
                                            ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH ? 0 : 1));
    tm.tmCharSet = log.lfCharSet;
    *lptm = tm;
    return TRUE;
}

namespace {

// A name into a buffer of c characters: the characters copied with the terminator, or the room needed
// without a buffer.
int copyName(std::string_view name, int c, LPSTR lpName) {
    const int length = static_cast<int>(name.size());
    if (!lpName)
        return length + 1;
    if (c <= 0)
        return 0;
    const int n = std::min(length, c - 1);
    std::memcpy(lpName, name.data(), static_cast<std::size_t>(n));
    lpName[n] = '\0';
    return n + 1;
}

} // namespace

int GetTextFace(HDC hdc, int c, LPSTR lpName) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return 0;
    const auto* object = lookup<FontObject>(dc->state.font);
    const char* face = object ? object->log.lfFaceName : "System";
    return copyName(std::string_view(face, strnlen(face, LF_FACESIZE)), c, lpName);
}

int PlatformGetTextFamily(HDC hdc, int c, LPSTR lpName) {
    DcObject* dc = dcOf(hdc);
    return dc ? copyName(selectedFont(*dc).familyName(), c, lpName) : 0;
}
