// The text engine: FreeType, fontconfig and every realised font, owned by one object. The layer runs on
// one UI thread, so the engine is not locked. shutdown() releases everything (FreeType included); the
// next instance() starts afresh.
#pragma once

#include "text/Font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace text {

// What a logical font asks for.
struct FontRequest {
    // Face name in 8-bit text ("MS Sans Serif", "Arial", ...). Names that are not installed resolve
    // through fontconfig's substitution, which falls back to a sans face; empty asks for sans.
    std::string face;
    // Height the way a logical font gives it: below 0 the em size in pixels (character height), above
    // 0 the cell height (ascent + descent), 0 the default cell height of kDefaultCellHeight. The
    // magnitude is clamped to kMinPixels..kMaxPixels.
    int height = 0;
    // Weight 0..1000 as the platform counts it (400 normal, 700 bold); 0 means normal.
    int weight = 400;
    bool italic = false;

    friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

inline constexpr int kDefaultCellHeight = 16;
inline constexpr int kMinPixels = 1;
inline constexpr int kMaxPixels = 1000;

struct TextCounters {
    std::uint64_t glyphsRasterised = 0; // glyphs rendered by FreeType
    std::uint64_t glyphCacheHits = 0;   // glyph look-ups answered from a font's cache
    std::uint64_t facesResolved = 0;    // requests that went through fontconfig
    std::uint64_t fontsCreated = 0;     // faces opened at a size
};

class FontEngine {
public:
    static FontEngine& instance();
    static void shutdown();

    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // The font for a request, resolved once and cached; never fails (see Font::hasFace).
    Font& font(const FontRequest& request);

    // A face from a given font file (a host that ships its own faces); height as in FontRequest. A file
    // that cannot be loaded gives a font without a face whose loadProblem() names the reason.
    Font& fontFromFile(const std::string& path, int height);

    const TextCounters& counters() const { return m_counters; }
    void resetCounters() { m_counters = {}; }

    // Drops the rasterised glyphs of every font; glyph pointers from earlier layouts become invalid.
    void dropGlyphCaches();

    struct Library; // FreeType and fontconfig handles

private:
    FontEngine();

    // A face opened at a size, shared by every request that resolves to it; a file that fails to load
    // is remembered as a font without a face.
    using FaceKey = std::tuple<std::string, int, int, bool, bool>; // path, face index, height, bold, italic
    Font& fontForFace(const std::string& path, int faceIndex, int height, bool synthBold, bool synthItalic);

    std::unique_ptr<Library> m_lib;
    TextCounters m_counters;
    std::map<FaceKey, std::unique_ptr<Font>> m_fonts;
    std::map<FontRequest, Font*> m_resolved;
};

} // namespace text
