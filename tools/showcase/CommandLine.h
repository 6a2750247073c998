// The showcase's command line.
#pragma once

#include "Showcase.h"

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace showcase {

inline constexpr char kUsage[] = "usage: showcase [--out DIR] [--picture FILE.bmp] [--symbols DIR]\n"
                                 "  --out DIR       where showcase.png is written (default: out)\n"
                                 "  --picture FILE  the bitmap file shown on both displays\n"
                                 "                  (default: the sample plant's floor plan of the build)\n"
                                 "  --symbols DIR   symbol files NAME.ico that replace built-in symbols\n"
                                 "                  (default: DIR/symbols under the output directory)\n";

// The options, or nothing after writing the problem and the usage to err. defaultPicture fills in
// --picture.
std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultPicture, std::ostream& err);

} // namespace showcase
