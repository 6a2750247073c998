// A contact sheet of a manifest's icons for review: one row per icon group, headed by its id, showing
// each image enlarged on a checkerboard (transparency visible), at its own size on light and dark
// backgrounds, and, for sides of 32 and more, sampled down to half size as a 16-pixel image list
// would show it.
#pragma once

#include "Manifest.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace icongen {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // three bytes per pixel, rows from the top
};

RgbImage renderContactSheet(const Manifest& manifest);

// Throws std::runtime_error with libpng's reason.
void writePng(const std::filesystem::path& file, const RgbImage& image);

} // namespace icongen
