// Creating, inspecting and deleting pens, brushes, fonts, bitmaps and palettes.
#include "gdi/BitmapFactory.h"
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"
#include "gdi/FrameworkMaps.h"
#include "gdi/LogicalPalette.h"
#include "gdi/StockObjects.h"

#include <platform/Gdi.h>

#include <algorithm>
#include <cstring>

using namespace gdi;

namespace {

template <typename H> H addObject(std::unique_ptr<Object> object) {
    return static_cast<H>(HandleTable::instance().add(std::move(object)));
}

// Copies a record into the caller's buffer: the size when pv is null, 0 when the buffer is too small.
template <typename T> int copyOut(const T& record, int c, LPVOID pv) {
    if (!pv)
        return static_cast<int>(sizeof(T));
    if (c < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(pv, &record, sizeof(T));
    return static_cast<int>(sizeof(T));
}

BITMAP describeBitmap(const BitmapObject& bitmap) {
    const Surface& s = *bitmap.surface;
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = s.width();
    bm.bmHeight = s.height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(s.bitsPerPixel());
    const long long bits = static_cast<long long>(s.width()) * s.bitsPerPixel();
    // Device bitmaps pad rows to 16 bits, DIB sections to 32.
    bm.bmWidthBytes =
        bitmap.dibSection ? static_cast<LONG>((bits + 31) / 32 * 4) : static_cast<LONG>((bits + 15) / 16 * 2);
    bm.bmBits = bitmap.dibSection ? static_cast<LPVOID>(bitmap.surface->pixels.bytes().data()) : nullptr;
    return bm;
}

DIBSECTION describeDibSection(const BitmapObject& bitmap) {
    DIBSECTION ds{};
    ds.dsBm = describeBitmap(bitmap);
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = ds.dsBm.bmWidth;
    ds.dsBmih.biHeight = -ds.dsBm.bmHeight; // rows are kept top-down
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = 32;
    ds.dsBmih.biCompression = BI_RGB;
    ds.dsBmih.biSizeImage = static_cast<DWORD>(ds.dsBm.bmWidthBytes) * static_cast<DWORD>(ds.dsBm.bmHeight);
    return ds;
}

bool monoRowsFromBits(Surface& surface, const void* bits) {
    // Monochrome rows as the platform passes them: 1 bit a pixel, bit 7 first, rows padded to 16 bits.
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    const int rowBytes = (surface.width() + 15) / 16 * 2;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const std::uint8_t byte = bytes[static_cast<std::size_t>(y) * rowBytes + x / 8];
            surface.pixels.setPixel(x, y, (byte >> (7 - x % 8)) & 1 ? kMonoWhite : kMonoBlack);
        }
    return true;
}

bool colorRowsFromBits(Surface& surface, UINT bitCount, const void* bits) {
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    if (surface.format == SurfaceFormat::Rgb32 && bitCount == 32) {
        const std::size_t row = static_cast<std::size_t>(surface.width()) * 4;
        for (int y = 0; y < surface.height(); ++y) {
            std::memcpy(surface.pixels.rowBytes(y), bytes + y * row, row);
            auto* px = reinterpret_cast<std::uint32_t*>(surface.pixels.rowBytes(y));
            for (int x = 0; x < surface.width(); ++x)
                px[x] &= 0x00FFFFFF;
        }
        return true;
    }
    if (surface.format == SurfaceFormat::Indexed8 && bitCount == 8) {
        const std::size_t row = static_cast<std::size_t>(surface.width() + 1) / 2 * 2;
        for (int y = 0; y < surface.height(); ++y)
            std::memcpy(surface.pixels.rowBytes(y), bytes + y * row,
                        static_cast<std::size_t>(surface.width()));
        return true;
    }
    return false; // bits in a layout the display does not store
}

} // namespace

// ---- Pens, brushes, fonts --------------------------------------------------------------------------

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    const LOGPEN log{static_cast<UINT>(iStyle), {cWidth, 0}, color};
    return CreatePenIndirect(&log);
}

HPEN CreatePenIndirect(const LOGPEN* plpen) {
    if (!plpen)
        return nullptr;
    const UINT style = plpen->lopnStyle & PS_STYLE_MASK;
    if (style > static_cast<UINT>(PS_INSIDEFRAME) || plpen->lopnStyle != style)
        return nullptr;
    LOGPEN log = *plpen;
    log.lopnWidth.x = std::max<LONG>(0, log.lopnWidth.x);
    log.lopnWidth.y = 0;
    return addObject<HPEN>(std::make_unique<PenObject>(log));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH log{BS_SOLID, color, 0};
    return CreateBrushIndirect(&log);
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
    LOGBRUSH log{BS_HATCHED, color, static_cast<std::uintptr_t>(iHatch)};
    return CreateBrushIndirect(&log);
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    LOGBRUSH log{BS_PATTERN, 0, reinterpret_cast<std::uintptr_t>(hbm)};
    return CreateBrushIndirect(&log);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
    if (!plbrush)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->log = *plbrush;
    switch (plbrush->lbStyle) {
    case BS_SOLID:
        brush->log.lbHatch = 0;
        break;
    case BS_NULL:
        brush->log.lbColor = 0;
        brush->log.lbHatch = 0;
        break;
    case BS_HATCHED:
        if (plbrush->lbHatch > static_cast<std::uintptr_t>(HS_DIAGCROSS))
            return nullptr;
        break;
    case BS_PATTERN: {
        auto* bitmap = lookup<BitmapObject>(reinterpret_cast<HBITMAP>(plbrush->lbHatch));
        if (!bitmap)
            return nullptr;
        const Surface& src = *bitmap->surface;
        brush->log.lbColor = 0;
        // The bitmap's top-left 8 x 8 pixels (a smaller bitmap repeats).
        if (src.format == SurfaceFormat::Mono) {
            brush->monoPattern = true;
            for (int y = 0; y < 8; ++y) {
                std::uint8_t row = 0;
                for (int x = 0; x < 8; ++x)
                    if (src.pixels.pixel(x % src.width(), y % src.height()))
                        row |= static_cast<std::uint8_t>(0x80 >> x);
                brush->monoRows[static_cast<std::size_t>(y)] = row;
            }
        } else {
            brush->colorPattern = std::make_shared<Surface>(8, 8, src.format);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    brush->colorPattern->pixels.setPixel(x, y,
                                                         src.pixels.pixel(x % src.width(), y % src.height()));
        }
        break;
    }
    default:
        return nullptr;
    }
    return addObject<HBRUSH>(std::move(brush));
}

HFONT CreateFontIndirect(const LOGFONT* lplf) {
    if (!lplf)
        return nullptr;
    LOGFONT log = *lplf;
    log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return addObject<HFONT>(std::make_unique<FontObject>(log));
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                 DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONT log{};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    log.lfItalic = static_cast<BYTE>(bItalic);
    log.lfUnderline = static_cast<BYTE>(bUnderline);
    log.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    log.lfCharSet = static_cast<BYTE>(iCharSet);
    log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    log.lfQuality = static_cast<BYTE>(iQuality);
    log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName)
        std::strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

// ---- Bitmaps -------------------------------------------------------------------------------------

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || nBitCount == 0 || nBitCount > 32)
        return nullptr;
    if (nWidth == 0 || nHeight == 0)
        return defaultBitmap();
    const bool mono = nBitCount == 1;
    SurfacePtr surface =
        makeSurface(nWidth, nHeight, mono ? SurfaceFormat::Mono : Display::instance().deviceFormat());
    if (!surface)
        return nullptr;
    if (lpBits) {
        const bool read =
            mono ? monoRowsFromBits(*surface, lpBits) : colorRowsFromBits(*surface, nBitCount, lpBits);
        if (!read)
            return nullptr;
    }
    return addBitmap(std::move(surface), false);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    auto* dc = lookup<DcObject>(hdc);
    if (!dc || cx < 0 || cy < 0)
        return nullptr;
    if (cx == 0 || cy == 0)
        return defaultBitmap();
    return addBitmap(makeSurface(cx, cy, dc->surface->format), false);
}

// ---- Palettes ------------------------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0)
        return nullptr;
    std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return addObject<HPALETTE>(std::make_unique<PaletteObject>(std::move(entries)));
}

// ---- Every object --------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int i) {
    return stockObject(i);
}

BOOL DeleteObject(HGDIOBJ ho) {
    Object* object = HandleTable::instance().find(ho);
    if (!object)
        return FALSE;
    switch (object->kind()) {
    case ObjectKind::Pen:
    case ObjectKind::Brush:
    case ObjectKind::Font:
    case ObjectKind::Bitmap:
    case ObjectKind::Palette:
        break;
    default:
        return FALSE; // contexts, icons and image lists have calls of their own
    }
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        return FALSE;
    forgetFrameworkObject(ho);
    return HandleTable::instance().remove(ho) ? TRUE : FALSE;
}

int GetObject(HANDLE h, int c, LPVOID pv) {
    Object* object = HandleTable::instance().find(h);
    if (!object || c < 0)
        return 0;
    switch (object->kind()) {
    case ObjectKind::Pen:
        return copyOut(static_cast<PenObject*>(object)->log, c, pv);
    case ObjectKind::Brush:
        return copyOut(static_cast<BrushObject*>(object)->log, c, pv);
    case ObjectKind::Font: {
        // Fonts copy as much of the record as the buffer holds.
        const LOGFONT& log = static_cast<FontObject*>(object)->log;
        if (!pv)
            return static_cast<int>(sizeof(LOGFONT));
        const int n = std::min(c, static_cast<int>(sizeof(LOGFONT)));
        std::memcpy(pv, &log, static_cast<std::size_t>(n));
        return n;
    }
    case ObjectKind::Bitmap: {
        const auto& bitmap = *static_cast<BitmapObject*>(object);
        if (pv && bitmap.dibSection && c >= static_cast<int>(sizeof(DIBSECTION)))
            return copyOut(describeDibSection(bitmap), c, pv);
        return copyOut(describeBitmap(bitmap), c, pv);
    }
    case ObjectKind::Palette: {
        const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(object)->entries.size());
        return copyOut(count, c, pv);
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h) {
    Object* object = HandleTable::instance().find(h);
    if (!object)
        return 0;
    switch (object->kind()) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::DC:
        return static_cast<DcObject*>(object)->isMemory() ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}
