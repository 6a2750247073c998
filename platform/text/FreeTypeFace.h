// The FreeType side of a Font, shared by the font and the engine that opens it.
#pragma once

#include "text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <utility>

namespace text {

struct Font::Face {
    FT_Face ft = nullptr;
    std::string path;

    Face(FT_Face face, std::string file) : ft(face), path(std::move(file)) {}
    ~Face() { FT_Done_Face(ft); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

} // namespace text
