// The live mimic's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace livemimic {

struct Options {
    std::filesystem::path database; // the plant database with the mimic tables
    std::string mimic;              // the mimic shown first; empty: the database's first
    int intervalMs = 1000;          // one poll cycle every interval
    int testIntervalMs = 500;       // one test step every interval while the test runs
    std::filesystem::path outDir = "out";
    std::string display; // empty: $DISPLAY
    int width = 0;       // 0: as large as the mimic, within 1280 x 900
    int height = 0;
    bool palette = false;         // the 256-colour palette display instead of true colour
    bool fullRepaint = false;     // repaint the whole view every cycle instead of what changed
    bool trace = false;           // one line on standard output for every event
    bool modbus = false;          // values from the controllers of MBDEVICE instead of the plant simulation
    bool technicalStatus = false; // the status line shows the poll's and the repaint's figures too
};

inline constexpr char kUsage[] =
    "usage: livemimic [--db FILE] [--mimic NAME] [--interval MS] [--test-interval MS] [--out DIR]\n"
    "                 [--display NAME] [--size WxH] [--palette] [--full-repaint] [--technical-status]\n"
    "                 [--trace] [--modbus]\n"
    "  --db FILE           the plant database (default: the sample plant of the build)\n"
    "  --mimic NAME        the mimic shown first (default: the database's first mimic)\n"
    "  --interval MS       one poll cycle every MS milliseconds (default 1000)\n"
    "  --test-interval MS  one step of the test sequences every MS milliseconds (default 500)\n"
    "  --out DIR           where 's' saves livemimic-N.png (default: out)\n"
    "  --display NAME      the X display (default: $DISPLAY)\n"
    "  --size WxH          the window's mimic area (default: the mimic's size, at most 1280x900)\n"
    "  --palette           draw on the 256-colour palette display\n"
    "  --full-repaint      repaint the whole view every cycle (for comparison)\n"
    "  --technical-status  show the poll's and the repaint's figures in the status line\n"
    "  --trace             write a line for every event to standard output\n"
    "  --modbus            values read from the controllers of table MBDEVICE (Modbus TCP or RTU)\n"
    "                      instead of the built-in plant simulation\n"
    "keys: e edit mode (drag parameter views; v drags single views instead), w save the layout into the\n"
    "      database, r revert (drop the unsaved changes; without any, undo the last save),\n"
    "      t test sequences, p pause polling, s save PNG, + - zoom about the pointer (also Ctrl+wheel),\n"
    "      arrows and wheel scroll, f repaint all, Backspace previous mimic, q or Esc quit;\n"
    "      a click selects in every mode (Ctrl adds outside edit mode), double click on a linked\n"
    "      parameter view opens its mimic; drags made in edit mode stay while other mimics are shown\n";

// The options, or nothing after writing the problem and the usage to err. defaultDatabase fills in
// --db.
std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultDatabase, std::ostream& err);

} // namespace livemimic
