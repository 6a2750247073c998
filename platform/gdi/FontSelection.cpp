#include "gdi/FontSelection.h"

#include "gdi/DrawingObjects.h"
#include "gdi/StockObjects.h"

#include "text/FontEngine.h"

#include <cstring>

namespace gdi {

text::Font& fontForLog(const LOGFONT& log) {
    text::FontRequest request;
    request.face.assign(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE));
    request.height = log.lfHeight;
    request.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    request.italic = log.lfItalic != 0;
    return text::FontEngine::instance().font(request);
}

text::Font& selectedFont(const DcObject& dc) {
    if (const auto* font = lookup<FontObject>(dc.state.font))
        return fontForLog(font->log);
    return fontForLog(stockFontLog(SYSTEM_FONT));
}

} // namespace gdi
