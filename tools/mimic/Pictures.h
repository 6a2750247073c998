// The pictures a mimic names, looked for where the library looks for them: the application picture
// directory, the setting QOApplPicDir of section Install in VIZU.INI in the Windows directory, read as
// the library reads it (at most 29 characters; the library's default when it is not set). The
// directory is a plain prefix of file names, so a relative one is relative to the working directory.
// Both hosts check a mimic's pictures before they show it, and say for each that does not load the
// path they tried.
#pragma once

#include "Mimic.h"

#include <string>
#include <vector>

namespace mimic {

std::string pictureDirectory();

// "" when the picture file loads, else the reason with the path tried: "cannot load the picture
// NAME from PATH (relative to the working directory CWD): why".
std::string pictureProblem(const std::string& name);

struct MissingPicture {
    std::string message;          // the row, the column and the reason with the path tried
    std::string path;             // the path tried, printable
    std::string workingDirectory; // what a relative path was read against, printable; "" when absolute
    bool background = false;
};
// Every picture of the mimic that does not load: the background and the picture views'.
std::vector<MissingPicture> missingPictures(const Mimic& mimic);

} // namespace mimic
