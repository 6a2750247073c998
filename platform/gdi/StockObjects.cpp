#include "gdi/StockObjects.h"

#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"
#include "gdi/LogicalPalette.h"

#include <array>
#include <cstring>

namespace gdi {
namespace {

constexpr int kStockCount = 18;

LOGFONT makeFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

std::unique_ptr<Object> makeBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->log = LOGBRUSH{style, color, 0};
    return brush;
}

std::unique_ptr<Object> makeStock(int index) {
    switch (index) {
    case WHITE_BRUSH:
        return makeBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return makeBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return makeBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return makeBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return makeBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return makeBrush(BS_NULL, 0);
    case WHITE_PEN:
        return std::make_unique<PenObject>(LOGPEN{static_cast<UINT>(PS_SOLID), {0, 0}, RGB(255, 255, 255)});
    case BLACK_PEN:
        return std::make_unique<PenObject>(LOGPEN{static_cast<UINT>(PS_SOLID), {0, 0}, RGB(0, 0, 0)});
    case NULL_PEN:
        return std::make_unique<PenObject>(LOGPEN{static_cast<UINT>(PS_NULL), {0, 0}, RGB(0, 0, 0)});
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        return std::make_unique<FontObject>(stockFontLog(index));
    case DEFAULT_PALETTE: {
        std::vector<PALETTEENTRY> entries;
        for (std::uint32_t rgb : SystemPalette::staticColors())
            entries.push_back(PALETTEENTRY{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                           static_cast<BYTE>(rgb), 0});
        auto palette = std::make_unique<PaletteObject>(std::move(entries));
        std::vector<std::uint8_t> mapping;
        for (int i = 0; i < 20; ++i)
            mapping.push_back(static_cast<std::uint8_t>(SystemPalette::staticIndex(i)));
        palette->setMapping(std::move(mapping));
        return palette;
    }
    default:
        return nullptr;
    }
}

} // namespace

LOGFONT stockFontLog(int index) {
    switch (index) {
    case OEM_FIXED_FONT:
        return makeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT:
        return makeFont(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT:
        return makeFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FIXED_FONT:
        return makeFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT:
        return makeFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    default: // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        return makeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    }
}

HGDIOBJ stockObject(int index) {
    static std::array<HGDIOBJ, kStockCount> handles{};
    if (index < 0 || index >= kStockCount)
        return nullptr;
    HGDIOBJ& handle = handles[static_cast<std::size_t>(index)];
    if (!handle || !HandleTable::instance().find(handle)) {
        std::unique_ptr<Object> object = makeStock(index);
        if (!object)
            return nullptr;
        object->stock = true;
        handle = HandleTable::instance().add(std::move(object));
    }
    return handle;
}

HBITMAP defaultBitmap() {
    static HGDIOBJ handle = nullptr;
    if (!handle || !HandleTable::instance().find(handle)) {
        auto surface = std::make_shared<Surface>(1, 1, SurfaceFormat::Mono);
        auto bitmap = std::make_unique<BitmapObject>(std::move(surface), false);
        bitmap->stock = true;
        handle = HandleTable::instance().add(std::move(bitmap));
    }
    return static_cast<HBITMAP>(handle);
}

} // namespace gdi
