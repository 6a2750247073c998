// The realised font of a context: its logical font resolved by the text engine.
#pragma once

#include "gdi/DeviceContext.h"

#include "text/Font.h"

namespace gdi {

// The font the context's selected logical font resolves to (the system font when none is valid).
text::Font& selectedFont(const DcObject& dc);

// The engine's request for a logical font: face, height in the logical font's sense, weight, italic.
text::Font& fontForLog(const LOGFONT& log);

} // namespace gdi
