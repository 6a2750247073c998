// The renderer: a host that reads a mimic from the plant database, builds it on the controller chain in
// a window of the layer, runs poll cycles with values from a file, the plant simulation or the
// controllers on the field bus, repaints
// what the chain reports invalid, and writes the window's pixels as PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mimic {

struct Options {
    std::filesystem::path database;
    std::string mimic;
    std::filesystem::path values; // empty: no values file
    int simulate = 0;             // cycles of the plant simulation; 0: none
    std::uint64_t seed = 1;
    bool modbus = false;   // values from the controllers of MBDEVICE
    int cycles = 1;        // --modbus: poll cycles
    int intervalMs = 1000; // --modbus: from the start of one cycle to the next
    std::filesystem::path outDir = "out";
    bool allFrames = false; // NAME-0000.png (before the first poll) and one per cycle; else NAME.png
    bool printPoll = false;
    bool printInvalid = false;
    bool printValues = false;          // a line per value delivered
    bool printRequests = false;        // a line per request sent to a controller
    std::filesystem::path symbolDir;   // empty: "symbols" beside the database
    std::filesystem::path script;      // empty: no mouse actions
    bool saveLayout = false;           // the script's drags are saved into the database
    bool allowMissingPictures = false; // a picture that does not load is a warning, not an error
};

struct Outcome {
    bool ok = false;
    std::vector<std::string> errors;   // why the mimic was not rendered (then no PNG was written)
    std::vector<std::string> warnings; // rendered, but not all as it should be
    std::vector<std::string> notes;    // what was done besides the pictures (a layout saved)
    std::vector<std::filesystem::path> files;
};

// Reports (polling lists, rectangles) go to report.
Outcome render(const Options& options, std::ostream& report);

// The PNG file of a frame: OUTDIR/NAME-0003.png, or OUTDIR/NAME.png for frame -1 (the only one).
std::filesystem::path frameFile(const Options& options, int frame);

} // namespace mimic
