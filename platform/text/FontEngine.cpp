#include "text/FontEngine.h"

#include "text/CodePage.h"
#include "text/FaceResolver.h"
#include "text/FreeTypeFace.h"

#include <algorithm>
#include <climits>

namespace text {

namespace {

// How many of fontconfig's further choices are tried when its best match does not load.
constexpr std::size_t kAlternativesTried = 8;

// The one engine of the process; a function-local holder so that shutdown() and a later restart work
// and the engine is released at exit like any other static.
std::unique_ptr<FontEngine>& engineHolder() {
    static std::unique_ptr<FontEngine> holder;
    return holder;
}

int normalisedHeight(int height) {
    if (height == 0) {
        return kDefaultCellHeight;
    }
    // Widen before negating: INT_MIN has no positive twin.
    const long long magnitude =
        std::clamp(height < 0 ? -static_cast<long long>(height) : height, static_cast<long long>(kMinPixels),
                   static_cast<long long>(kMaxPixels));
    return static_cast<int>(height < 0 ? -magnitude : magnitude);
}

std::string freetypeReason(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text != nullptr ? std::string(text) : "FreeType error " + std::to_string(error);
}

} // namespace

struct FontEngine::Library {
    FT_Library ft = nullptr;
    std::string problem; // why FreeType did not start
    FaceResolver resolver;

    Library() {
        if (FT_Error error = FT_Init_FreeType(&ft); error != 0) {
            ft = nullptr;
            problem = "FreeType did not start: " + freetypeReason(error);
        }
    }
    ~Library() {
        if (ft != nullptr) {
            FT_Done_FreeType(ft);
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

FontEngine& FontEngine::instance() {
    auto& holder = engineHolder();
    if (!holder) {
        holder.reset(new FontEngine());
    }
    return *holder;
}

void FontEngine::shutdown() {
    engineHolder().reset();
}

FontEngine::FontEngine() : m_lib(std::make_unique<Library>()) {}

FontEngine::~FontEngine() {
    // Faces belong to the FreeType library and must go first.
    m_resolved.clear();
    m_fonts.clear();
}

Font& FontEngine::font(const FontRequest& request) {
    if (auto it = m_resolved.find(request); it != m_resolved.end()) {
        return *it->second;
    }
    ++m_counters.facesResolved;
    const int height = normalisedHeight(request.height);
    const FaceQuery query{utf8FromAnsi(request.face.c_str()), request.weight, request.italic};

    Font* chosen = nullptr;
    if (auto best = m_lib->resolver.match(query)) {
        chosen = &fontForFace(best->path, best->index, height, best->synthBold, best->synthItalic);
    }
    if (chosen == nullptr || !chosen->hasFace()) {
        for (const FaceCandidate& c : m_lib->resolver.alternatives(query, kAlternativesTried)) {
            Font& f = fontForFace(c.path, c.index, height, c.synthBold, c.synthItalic);
            if (f.hasFace()) {
                chosen = &f;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        chosen = &fontForFace({}, 0, height, false, false);
    }
    m_resolved.emplace(request, chosen);
    return *chosen;
}

Font& FontEngine::fontFromFile(const std::string& path, int height) {
    return fontForFace(path, 0, normalisedHeight(height), false, false);
}

Font& FontEngine::fontForFace(const std::string& path, int faceIndex, int height, bool synthBold,
                              bool synthItalic) {
    FaceKey key{path, faceIndex, height, synthBold, synthItalic};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) {
        return *it->second;
    }
    std::unique_ptr<Font> font;
    auto faceless = [&](std::string problem) {
        font.reset(new Font(std::move(problem), height, m_counters));
    };
    if (m_lib->ft == nullptr) {
        faceless(m_lib->problem);
    } else if (path.empty()) {
        faceless(m_lib->resolver.problem().empty() ? "fontconfig offers no loadable font face"
                                                   : m_lib->resolver.problem());
    } else {
        FT_Face face = nullptr;
        if (FT_Error error = FT_New_Face(m_lib->ft, path.c_str(), faceIndex, &face); error != 0) {
            faceless("font file '" + path + "' cannot be opened: " + freetypeReason(error));
        } else if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            faceless("font file '" + path + "' has no scalable outlines");
        } else {
            font.reset(new Font(std::make_unique<Font::Face>(face, path), height, synthBold, synthItalic,
                                m_counters));
            ++m_counters.fontsCreated;
        }
    }
    return *m_fonts.emplace(std::move(key), std::move(font)).first->second;
}

void FontEngine::dropGlyphCaches() {
    for (auto& [key, font] : m_fonts) {
        font->dropGlyphs();
    }
}

} // namespace text
