// The renderer's command line.
#pragma once

#include "Renderer.h"

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace mimic {

inline constexpr char kUsage[] =
    "usage: mimic --db FILE --mimic NAME [--values FILE.csv | --simulate N [--seed S] |\n"
    "             --modbus [--cycles N] [--interval MS]] [--out DIR] [--frames all|last] [--print-poll]\n"
    "             [--print-invalid] [--print-values] [--print-requests] [--symbols DIR]\n"
    "             [--script FILE [--save-layout]] [--allow-missing-pictures]\n"
    "  --db FILE          the plant database (ri32db builds it; the library reads descriptions there too)\n"
    "  --mimic NAME       the mimic to render, a row of table MIMIC\n"
    "  --values FILE.csv  values per poll cycle: address,par1,par2,par3,type,value[,cycle]\n"
    "  --simulate N       N poll cycles of the built-in refrigeration plant (1..9999), seeded by S\n"
    "                     (default 1)\n"
    "  --modbus           values read from the controllers of table MBDEVICE (Modbus TCP or RTU)\n"
    "  --cycles N         --modbus: N poll cycles (1..9999, default 1)\n"
    "  --interval MS      --modbus: milliseconds from the start of one cycle to the next (0..3600000,\n"
    "                     default 1000)\n"
    "  --out DIR          where the PNG files go (default: out)\n"
    "  --frames all|last  all: NAME-0000.png before the first poll and one per cycle;\n"
    "                     last (default): NAME.png after the last cycle\n"
    "  --print-poll       print the polling list of every cycle\n"
    "  --print-invalid    print the rectangles to repaint and the flags set in every cycle\n"
    "  --print-values     print a line per value delivered: cycle N ADDRESS P1.P2.P3/TYPE VALUE\n"
    "  --print-requests   print a line per request sent: cycle N ADDRESS unit U AREA START COUNT OUTCOME\n"
    "  --symbols DIR      symbol files NAME.ico (default: symbols beside the database; the built-in\n"
    "                     symbols stand in for missing files)\n"
    "  --script FILE      clicks and drags applied before drawing (see tools/mimic/README.md)\n"
    "  --save-layout      save the places the script's drags give into the database\n"
    "  --allow-missing-pictures\n"
    "                     draw a mimic whose pictures do not all load (without them)\n";

// The options, or nothing after writing the problem and the usage to err.
std::optional<Options> parseCommandLine(std::span<const std::string_view> args, std::ostream& err);

} // namespace mimic
