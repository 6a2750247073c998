// One realised font: a face at one pixel size, with its metrics and its cache of rasterised glyphs.
// Fonts are made and owned by the FontEngine; a Font& stays valid until FontEngine::shutdown().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace text {

struct TextCounters;

// Whole-pixel metrics in the shape of the platform's text metrics.
struct FontMetrics {
    int ascent = 0;          // baseline to the cell top
    int descent = 0;         // baseline to the cell bottom
    int height = 0;          // ascent + descent: the cell height, the cy of every measured line
    int internalLeading = 0; // height minus the em size: room for accents inside the cell
    int externalLeading = 0; // extra space the face recommends between lines, outside the cell
    int aveCharWidth = 0;    // average width of lower-case letters
    int maxCharWidth = 0;    // widest advance of the face
};

// A rasterised glyph: an 8-bit coverage mask (0 = untouched, 255 = fully covered) and its placement
// relative to the pen position on the baseline. Whitespace has an empty mask and only an advance.
struct Glyph {
    int width = 0;                      // mask columns
    int height = 0;                     // mask rows
    int left = 0;                       // from the pen x to the mask's first column
    int top = 0;                        // from the baseline up to the mask's first row (positive = above)
    int advance = 0;                    // whole pixels the pen moves on
    std::vector<std::uint8_t> coverage; // width * height bytes, rows top-down, no padding

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// A glyph placed on a line. x, y give the mask's top-left relative to the line's reference point,
// which is the top-left of the text cell (the baseline is ascent pixels below it).
struct PositionedGlyph {
    int x = 0;
    int y = 0;
    int penX = 0;                 // where this character's cell starts
    const Glyph* glyph = nullptr; // into the font's cache; never null in a run
};

struct TextExtent {
    int cx = 0; // sum of the advances, kerning off
    int cy = 0; // the font's cell height
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

struct TextRun {
    std::vector<PositionedGlyph> glyphs; // one per byte of the text, in order
    TextExtent extent;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }

    // Extent of an 8-bit text as the platform's text extent gives it; empty text gives (0, height).
    TextExtent measure(std::string_view text);

    // Positions and masks of an 8-bit text drawn at reference point (0, 0). The glyph pointers stay
    // valid until the engine drops its glyph caches or shuts down.
    TextRun layout(std::string_view text);

    // The cached glyph for one byte of text; a byte the face has no glyph for gets the face's
    // missing-glyph shape.
    const Glyph& glyphForByte(unsigned char byte);

    // What the request resolved to (empty for a font without a face).
    const std::string& familyName() const { return m_family; }
    const std::string& styleName() const { return m_style; }
    const std::string& filePath() const { return m_path; }
    int pixelsPerEm() const { return m_ppem; }

    // A font whose face could not be loaded still measures and lays out (every byte advances by the
    // average width, nothing is drawn); loadProblem() says why it has no face.
    bool hasFace() const { return m_face != nullptr; }
    const std::string& loadProblem() const { return m_problem; }

    // Forgets every rasterised glyph (the engine's cache reset).
    void dropGlyphs();

    struct Face; // FreeType state, defined where FreeType is included

private:
    friend class FontEngine;
    Font(std::unique_ptr<Face> face, int height, bool synthBold, bool synthItalic, TextCounters& counters);
    Font(std::string problem, int height, TextCounters& counters);

    const Glyph& glyphForIndex(unsigned glyphIndex);
    Glyph rasterise(unsigned glyphIndex) const;

    std::unique_ptr<Face> m_face;
    FontMetrics m_metrics;
    int m_ppem = 0;
    bool m_synthBold = false;
    bool m_synthItalic = false;
    std::string m_family;
    std::string m_style;
    std::string m_path;
    std::string m_problem;
    TextCounters& m_counters;
    std::array<const Glyph*, 256> m_byteGlyphs{};
    std::unordered_map<unsigned, std::unique_ptr<Glyph>> m_glyphs;
};

} // namespace text
