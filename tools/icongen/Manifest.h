// A module's resource manifest, one resource per line:
//
//   # comment
//   ICON <id> <pixel map> [<pixel map>...]   an icon group, one image per pixel map
//   STRING <id> "<text>"                     a string; \" \\ and \n are the only escapes
//
// Ids run from 1 to 65535 and are unique per type. Pixel map paths are relative to the manifest.
#pragma once

#include "PixelMap.h"

#include <filesystem>
#include <istream>
#include <string>
#include <variant>
#include <vector>

namespace icongen {

struct IconResource {
    unsigned id = 0;
    std::vector<PixelMap> images;
};

struct StringResource {
    unsigned id = 0;
    std::string text;
};

using Resource = std::variant<IconResource, StringResource>;

struct Manifest {
    std::vector<Resource> resources;          // in manifest order
    std::vector<std::filesystem::path> files; // the manifest and every pixel map it read
};

// Throws InputError naming the manifest line, or the pixel map line, that is wrong.
Manifest parseManifest(std::istream& in, const std::filesystem::path& source,
                       const std::filesystem::path& baseDir);
Manifest loadManifest(const std::filesystem::path& file);

} // namespace icongen
