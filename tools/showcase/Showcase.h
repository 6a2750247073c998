// The showcase picture: what the platform stand-in and the library draw, section by section, written
// as one PNG file.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace showcase {

inline constexpr char kPictureFileName[] = "showcase.png";

struct Options {
    std::filesystem::path outDir = "out";
    // The bitmap file shown on both displays.
    std::filesystem::path picture;
    // Where symbol files (NAME.ico) are looked for before the built-in ones; empty: OUTDIR/symbols.
    std::filesystem::path symbolDir;
};

struct Outcome {
    bool ok = false;
    std::filesystem::path file;        // the PNG written
    std::string error;                 // why nothing was written
    std::vector<std::string> warnings; // drawn, but not all as it should be
};

// Draws every section on the canvas (kCanvasWidth x kCanvasHeight). Returns "" or the reason the
// picture could not be completed; warnings are appended.
std::string drawShowcase(Canvas& canvas, const Options& options, std::vector<std::string>& warnings);

// Draws and writes OUTDIR/showcase.png, creating OUTDIR when needed. The file is replaced as a whole
// or not at all.
Outcome renderShowcase(const Options& options);

} // namespace showcase
