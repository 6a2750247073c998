// Face names to font files through fontconfig: the request's family, weight and slant go through the
// configuration's substitutions, so aliases (a serif or monospace family named by the platform's face
// name) and the fallback to a sans face for names that are not installed come from fontconfig itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct _FcConfig;
struct _FcPattern;

namespace text {

struct FaceCandidate {
    std::string path;
    int index = 0;
    bool synthBold = false;   // the file is lighter than asked: embolden its outlines
    bool synthItalic = false; // the file is upright but italic was asked: slant its outlines

    friend bool operator==(const FaceCandidate&, const FaceCandidate&) = default;
};

struct FaceQuery {
    std::string family; // UTF-8; empty asks for the configured sans face
    int weight = 400;   // 1..1000
    bool italic = false;
};

class FaceResolver {
public:
    FaceResolver();
    ~FaceResolver();
    FaceResolver(const FaceResolver&) = delete;
    FaceResolver& operator=(const FaceResolver&) = delete;

    // Why no face can be resolved at all (fontconfig did not start), empty when it is ready.
    const std::string& problem() const { return m_problem; }

    // fontconfig's best match.
    std::optional<FaceCandidate> match(const FaceQuery& query) const;

    // The next best faces in fontconfig's order, for when the best match cannot be loaded.
    std::vector<FaceCandidate> alternatives(const FaceQuery& query, std::size_t limit) const;

private:
    _FcPattern* substitutedPattern(const FaceQuery& query) const;

    _FcConfig* m_config = nullptr;
    std::string m_problem;
};

} // namespace text
