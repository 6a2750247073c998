#include "text/Font.h"

#include "text/CodePage.h"
#include "text/FontEngine.h"
#include "text/FreeTypeFace.h"
#include "text/GlyphRaster.h"

#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace text {

namespace {

// Positions further out than this lie outside any surface; clamping keeps sums of them in range.
constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 30;

int clampCoordinate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate));
}

int scaled(long fontUnits, int ppem, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(fontUnits) * ppem / unitsPerEm));
}

// The face's vertical extent in font units as the platform measures it: the Windows ascent and descent
// of the OS/2 table, else the face's own ascender and descender.
struct VerticalExtent {
    long ascent;
    long descent;
};

VerticalExtent verticalExtent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    const long ascent = face->ascender;
    const long descent = -static_cast<long>(face->descender);
    if (ascent + descent > 0) {
        return {ascent, descent};
    }
    return {face->units_per_EM * 4L / 5, face->units_per_EM / 5L};
}

// The hhea line gap that lies outside the Windows cell, in font units.
long externalGap(FT_Face face, VerticalExtent cell) {
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea == nullptr) {
        return 0;
    }
    const long hheaSpan = hhea->Ascender - hhea->Descender + hhea->Line_Gap;
    return std::max(0L, hheaSpan - (cell.ascent + cell.descent));
}

// Metrics of a font that has no face, proportioned like a common sans face.
FontMetrics metricsWithoutFace(int height) {
    FontMetrics m;
    const int cell = height > 0 ? height : std::max(1, -height * 6 / 5);
    m.descent = cell / 5;
    m.ascent = cell - m.descent;
    m.height = cell;
    m.internalLeading = height > 0 ? cell - std::max(1, cell * 5 / 6) : cell + height;
    m.aveCharWidth = std::max(1, cell * 2 / 5);
    m.maxCharWidth = m.aveCharWidth * 2;
    return m;
}

} // namespace

Font::Font(std::unique_ptr<Face> face, int height, bool synthBold, bool synthItalic, TextCounters& counters)
    : m_face(std::move(face)), m_synthBold(synthBold), m_synthItalic(synthItalic), m_path(m_face->path),
      m_counters(counters) {
    FT_Face ft = m_face->ft;
    const int upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    const VerticalExtent cell = verticalExtent(ft);
    const long span = cell.ascent + cell.descent;

    // A negative height is the em size; a positive one the cell, whose share above the baseline keeps
    // the face's proportion so that ascent + descent is exactly the height asked for.
    if (height < 0) {
        m_ppem = -height;
        m_metrics.ascent = scaled(cell.ascent, m_ppem, upem);
        m_metrics.descent = scaled(cell.descent, m_ppem, upem);
    } else {
        m_ppem = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * upem / span)));
        m_metrics.ascent = static_cast<int>(std::lround(static_cast<double>(height) * cell.ascent / span));
        m_metrics.descent = height - m_metrics.ascent;
    }
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
    m_metrics.internalLeading = std::max(0, m_metrics.height - m_ppem);
    m_metrics.externalLeading = scaled(externalGap(ft, cell), m_ppem, upem);

    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(m_ppem)) != 0) {
        m_problem = "font file '" + m_path + "' cannot be scaled to " + std::to_string(m_ppem) + " pixels";
        m_face.reset();
        m_metrics = metricsWithoutFace(height);
        return;
    }

    if (ft->family_name != nullptr) {
        m_family = ft->family_name;
    }
    if (ft->style_name != nullptr) {
        m_style = ft->style_name;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
        m_metrics.aveCharWidth = scaled(os2->xAvgCharWidth, m_ppem, upem);
    } else {
        m_metrics.aveCharWidth = glyphForByte('x').advance;
    }
    m_metrics.aveCharWidth = std::max(1, m_metrics.aveCharWidth);
    m_metrics.maxCharWidth = std::max(m_metrics.aveCharWidth, scaled(ft->max_advance_width, m_ppem, upem));
}

Font::Font(std::string problem, int height, TextCounters& counters)
    : m_metrics(metricsWithoutFace(height)), m_problem(std::move(problem)), m_counters(counters) {
    m_ppem = std::max(1, m_metrics.height - m_metrics.internalLeading);
}

Font::~Font() = default;

const Glyph& Font::glyphForByte(unsigned char byte) {
    if (const Glyph* cached = m_byteGlyphs[byte]) {
        ++m_counters.glyphCacheHits;
        return *cached;
    }
    // Glyph index 0 is the face's missing glyph; a font without a face keeps one advancing blank there.
    const unsigned index = m_face ? FT_Get_Char_Index(m_face->ft, unicodeFromAnsi(byte)) : 0;
    const Glyph& glyph = glyphForIndex(index);
    m_byteGlyphs[byte] = &glyph;
    return glyph;
}

const Glyph& Font::glyphForIndex(unsigned glyphIndex) {
    if (auto it = m_glyphs.find(glyphIndex); it != m_glyphs.end()) {
        ++m_counters.glyphCacheHits;
        return *it->second;
    }
    auto glyph = std::make_unique<Glyph>(rasterise(glyphIndex));
    ++m_counters.glyphsRasterised;
    return *m_glyphs.emplace(glyphIndex, std::move(glyph)).first->second;
}

Glyph Font::rasterise(unsigned glyphIndex) const {
    Glyph blank;
    blank.advance = m_metrics.aveCharWidth;
    if (!m_face) {
        return blank;
    }
    FT_Face ft = m_face->ft;
    if (FT_Load_Glyph(ft, glyphIndex, FT_LOAD_DEFAULT) != 0) {
        return blank;
    }
    if (m_synthItalic) {
        FT_GlyphSlot_Oblique(ft->glyph);
    }
    if (m_synthBold) {
        FT_GlyphSlot_Embolden(ft->glyph);
    }
    if (ft->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return blank;
    }
    return glyphFromSlot(*ft->glyph);
}

TextExtent Font::measure(std::string_view text) {
    std::int64_t width = 0;
    for (char c : text) {
        width += glyphForByte(static_cast<unsigned char>(c)).advance;
        width = std::min(width, kMaxCoordinate);
    }
    return {clampCoordinate(width), m_metrics.height};
}

TextRun Font::layout(std::string_view text) {
    TextRun run;
    run.glyphs.reserve(text.size());
    std::int64_t pen = 0;
    for (char c : text) {
        const Glyph& glyph = glyphForByte(static_cast<unsigned char>(c));
        PositionedGlyph placed;
        placed.penX = clampCoordinate(pen);
        placed.x = clampCoordinate(pen + glyph.left);
        placed.y = m_metrics.ascent - glyph.top;
        placed.glyph = &glyph;
        run.glyphs.push_back(placed);
        pen = std::min(pen + glyph.advance, kMaxCoordinate);
    }
    run.extent = {clampCoordinate(pen), m_metrics.height};
    return run;
}

void Font::dropGlyphs() {
    m_glyphs.clear();
    m_byteGlyphs.fill(nullptr);
}

} // namespace text
