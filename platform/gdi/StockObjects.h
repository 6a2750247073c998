// The stock objects: made on first use, never deleted.
#pragma once

#include <platform/Gdi.h>

namespace gdi {

// The stock object of a GetStockObject index; null for an index that names none.
HGDIOBJ stockObject(int index);

// The 1 x 1 monochrome bitmap every new memory context starts with (selectable into many at once).
HBITMAP defaultBitmap();

// The logical fonts of the stock fonts.
LOGFONT stockFontLog(int index);

} // namespace gdi
