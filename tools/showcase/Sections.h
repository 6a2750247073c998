// The sections of the showcase picture, each drawn at its place of Layout.h with its heading.
#pragma once

#include "Lettering.h"

#include <platform/DC.h>

#include <filesystem>
#include <string>

namespace showcase {

// Every built-in symbol in both sizes, drawn through the module's symbol list with symbol files
// looked for in symbolDir (which should end with a separator). Returns a warning when a symbol fell
// back to the stock logo, else "".
std::string drawSymbols(CDC& dc, Lettering& lettering, const std::string& symbolDir);
void drawLines(CDC& dc, Lettering& lettering);
void drawPens(CDC& dc, Lettering& lettering);
void drawSelectionTint(CDC& dc, Lettering& lettering);
void drawTrackers(CDC& dc, Lettering& lettering);
void drawRasterOperations(CDC& dc, Lettering& lettering);
void drawText(CDC& dc, Lettering& lettering);
// The bitmap file as the true-colour display and the 256-colour palette display show it, and the
// system palette of the latter. Switches the layer's display for a while and back to true colour.
// Returns why the picture could not be shown, else "".
std::string drawPictureOnDisplays(CDC& dc, Lettering& lettering, const std::filesystem::path& picture);

} // namespace showcase
