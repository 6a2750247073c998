#include "text/FaceResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace text {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

constexpr int kNormalWeight = 400;
constexpr int kBoldFrom = 600; // the platform's semibold and heavier count as bold

double resultWeight(const FcPattern* font) {
    int whole = 0;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &whole) == FcResultMatch) {
        return whole;
    }
    double fractional = 0;
    if (FcPatternGetDouble(font, FC_WEIGHT, 0, &fractional) == FcResultMatch) {
        return fractional;
    }
    return FC_WEIGHT_REGULAR;
}

// fontconfig marks an upright face it wants slanted with a shearing matrix and calls it oblique.
bool hasShear(const FcPattern* font) {
    FcMatrix* matrix = nullptr;
    return FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr &&
           matrix->xy != 0;
}

std::optional<FaceCandidate> candidateFrom(const FcPattern* font, const FaceQuery& query) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    FaceCandidate c;
    c.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &c.index);

    FcBool embolden = FcFalse;
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    const bool wantBold = query.weight >= kBoldFrom;
    c.synthBold = wantBold && (embolden == FcTrue || resultWeight(font) < FC_WEIGHT_DEMIBOLD);

    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    c.synthItalic = query.italic && (slant == FC_SLANT_ROMAN || hasShear(font));
    return c;
}

} // namespace

FaceResolver::FaceResolver() {
    m_config = FcInitLoadConfigAndFonts();
    if (m_config == nullptr) {
        m_problem = "fontconfig could not load its configuration and font list";
    }
}

FaceResolver::~FaceResolver() {
    if (m_config != nullptr) {
        FcConfigDestroy(m_config);
    }
}

FcPattern* FaceResolver::substitutedPattern(const FaceQuery& query) const {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return nullptr;
    }
    const std::string family = query.family.empty() ? std::string("sans-serif") : query.family;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const int weight = std::clamp(query.weight <= 0 ? kNormalWeight : query.weight, 1, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, query.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(m_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<FaceCandidate> FaceResolver::match(const FaceQuery& query) const {
    if (m_config == nullptr) {
        return std::nullopt;
    }
    PatternPtr pattern(substitutedPattern(query));
    if (!pattern) {
        return std::nullopt;
    }
    FcResult result = FcResultNoMatch;
    PatternPtr font(FcFontMatch(m_config, pattern.get(), &result));
    if (!font) {
        return std::nullopt;
    }
    return candidateFrom(font.get(), query);
}

std::vector<FaceCandidate> FaceResolver::alternatives(const FaceQuery& query, std::size_t limit) const {
    std::vector<FaceCandidate> out;
    if (m_config == nullptr) {
        return out;
    }
    PatternPtr pattern(substitutedPattern(query));
    if (!pattern) {
        return out;
    }
    FcResult result = FcResultNoMatch;
    FontSetPtr set(FcFontSort(m_config, pattern.get(), FcTrue, nullptr, &result));
    if (!set) {
        return out;
    }
    for (int i = 0; i < set->nfont && out.size() < limit; ++i) {
        if (auto c = candidateFrom(set->fonts[i], query)) {
            out.push_back(std::move(*c));
        }
    }
    return out;
}

} // namespace text
