// Creating and releasing device contexts, their state, object selection and device capabilities.
#include "gdi/DeviceContext.h"
#include "gdi/Display.h"
#include "gdi/DrawingObjects.h"
#include "gdi/FrameworkMaps.h"
#include "gdi/LogicalPalette.h"
#include "gdi/StockObjects.h"

#include <platform/Gdi.h>

#include <strings.h>

using namespace gdi;

namespace {

DcObject* dcOf(HDC hdc) {
    return lookup<DcObject>(hdc);
}

void attachSelectedBitmap(DcObject& dc) {
    if (!dc.isMemory())
        return;
    if (auto* bitmap = lookup<BitmapObject>(dc.state.bitmap)) {
        dc.surface = bitmap->surface;
        dc.area = bitmap->surface->pixels.bounds();
    }
}

HDC addContext(std::unique_ptr<DcObject> dc) {
    DcObject* raw = dc.get();
    void* handle = HandleTable::instance().add(std::move(dc));
    if (handle) {
        retainSelections(raw->state, handle);
        attachSelectedBitmap(*raw);
    }
    return static_cast<HDC>(handle);
}

HDC createDisplayDC(bool fromGetDC) {
    Display& display = Display::instance();
    return createSurfaceDC(display.screen(), display.screen()->pixels.bounds(), nullptr, fromGetDC);
}

bool destroyContext(HDC hdc) {
    forgetFrameworkDC(hdc);
    return HandleTable::instance().remove(hdc);
}

// Replaces one selected object of the state; returns the previous one.
template <typename H> H swapSelection(H& slot, H next, HDC hdc) {
    H previous = slot;
    releaseObject(previous);
    slot = next;
    retainObject(next, hdc);
    return previous;
}

POINT toDevice(const DcObject& dc, POINT p) {
    return {p.x - dc.state.windowOrg.x + dc.state.viewportOrg.x,
            p.y - dc.state.windowOrg.y + dc.state.viewportOrg.y};
}
POINT toLogical(const DcObject& dc, POINT p) {
    return {p.x + dc.state.windowOrg.x - dc.state.viewportOrg.x,
            p.y + dc.state.windowOrg.y - dc.state.viewportOrg.y};
}

// The clip box in device coordinates (relative to the drawing area).
RECT deviceClipBox(const DcObject& dc) {
    const gfx::IntRect r = dc.clipRect();
    if (r.empty())
        return RECT{0, 0, 0, 0};
    return RECT{r.left - dc.area.left, r.top - dc.area.top, r.right - dc.area.left, r.bottom - dc.area.top};
}

} // namespace

// ---- Creation ------------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !dcOf(hdc))
        return nullptr;
    auto dc = std::make_unique<DcObject>(DcKind::Memory);
    dc->state = defaultDcState(true);
    return addContext(std::move(dc));
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
    const bool display =
        (driver && strcasecmp(driver, "DISPLAY") == 0) || (device && strcasecmp(device, "DISPLAY") == 0);
    return display ? createDisplayDC(false) : nullptr;
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = dcOf(hdc);
    if (!dc || dc->released)
        return FALSE;
    return destroyContext(hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hWnd) {
    if (!hWnd)
        return createDisplayDC(true);
    WindowDcProvider provider = windowDcProvider();
    return provider ? provider(hWnd) : nullptr;
}

int ReleaseDC(HWND, HDC hDC) {
    DcObject* dc = dcOf(hDC);
    if (!dc || !dc->released)
        return 0;
    return destroyContext(hDC) ? 1 : 0;
}

int SaveDC(HDC hdc) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    retainSelections(dc->state, hdc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    const int count = static_cast<int>(dc->saved.size());
    const int level = nSavedDC > 0 ? nSavedDC : count + nSavedDC + 1;
    if (nSavedDC == 0 || level < 1 || level > count)
        return FALSE;
    releaseSelections(dc->state);
    for (int i = level; i < count; ++i)
        releaseSelections(dc->saved[static_cast<std::size_t>(i)]);
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    attachSelectedBitmap(*dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!dcOf(hdc))
        return 0;
    const Display& display = Display::instance();
    const bool palette = display.hasPalette();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return MulDiv(display.width(), 254, 960);
    case VERTSIZE:
        return MulDiv(display.height(), 254, 960);
    case HORZRES:
        return display.width();
    case VERTRES:
        return display.height();
    case BITSPIXEL:
        return display.bitsPerPixel();
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        return palette ? 20 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
               (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return palette ? 256 : 0;
    case NUMRESERVED:
        return palette ? 20 : 0;
    case COLORRES:
        return palette ? 18 : 24;
    default:
        return 0;
    }
}

// ---- Selection -----------------------------------------------------------------------------------

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DcObject* dc = dcOf(hdc);
    Object* object = HandleTable::instance().find(h);
    if (!dc || !object)
        return nullptr;
    switch (object->kind()) {
    case ObjectKind::Pen:
        return swapSelection(dc->state.pen, static_cast<HPEN>(h), hdc);
    case ObjectKind::Brush:
        return swapSelection(dc->state.brush, static_cast<HBRUSH>(h), hdc);
    case ObjectKind::Font:
        return swapSelection(dc->state.font, static_cast<HFONT>(h), hdc);
    case ObjectKind::Bitmap: {
        auto* bitmap = static_cast<BitmapObject*>(object);
        if (!dc->isMemory())
            return nullptr;
        if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != hdc)
            return nullptr; // selected into another context
        HBITMAP previous = swapSelection(dc->state.bitmap, static_cast<HBITMAP>(h), hdc);
        attachSelectedBitmap(*dc);
        return previous;
    }
    default: // palettes go through SelectPalette; contexts, icons and image lists are not selectable
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->isMemory() ? static_cast<HGDIOBJ>(dc->state.bitmap) : nullptr;
    case OBJ_PAL:
        return dc->state.palette;
    default:
        return nullptr;
    }
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !lookup<PaletteObject>(hPal))
        return nullptr;
    dc->state.paletteBackground = bForceBkgd != FALSE;
    return swapSelection(dc->state.palette, hPal, hdc);
}

// ---- State ---------------------------------------------------------------------------------------

namespace {

// The value a state field held, replaced by the new one; `failure` when the context is unknown or the
// new value is not one the call accepts.
template <typename T> T exchangeState(HDC hdc, T DcState::*field, T value, T failure, bool accepted = true) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !accepted)
        return failure;
    const T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

template <typename T> T stateOf(HDC hdc, T DcState::*field, T failure) {
    const DcObject* dc = dcOf(hdc);
    return dc ? dc->state.*field : failure;
}

} // namespace

int SetBkMode(HDC hdc, int mode) {
    return exchangeState(hdc, &DcState::bkMode, mode, 0, mode == TRANSPARENT || mode == OPAQUE);
}

int GetBkMode(HDC hdc) {
    return stateOf(hdc, &DcState::bkMode, 0);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return exchangeState(hdc, &DcState::bkColor, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc) {
    return stateOf(hdc, &DcState::bkColor, CLR_INVALID);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return exchangeState(hdc, &DcState::textColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc) {
    return stateOf(hdc, &DcState::textColor, CLR_INVALID);
}

UINT SetTextAlign(HDC hdc, UINT align) {
    return exchangeState(hdc, &DcState::textAlign, align, UINT{GDI_ERROR});
}

UINT GetTextAlign(HDC hdc) {
    return stateOf(hdc, &DcState::textAlign, UINT{GDI_ERROR});
}

int SetROP2(HDC hdc, int rop2) {
    return exchangeState(hdc, &DcState::rop2, rop2, 0, rop2 >= R2_BLACK && rop2 <= R2_WHITE);
}

int GetROP2(HDC hdc) {
    return stateOf(hdc, &DcState::rop2, 0);
}

int SetMapMode(HDC hdc, int iMode) {
    return exchangeState(hdc, &DcState::mapMode, iMode, 0, iMode == MM_TEXT);
}

int GetMapMode(HDC hdc) {
    return stateOf(hdc, &DcState::mapMode, 0);
}

namespace {

BOOL setOrigin(HDC hdc, POINT DcState::*origin, int x, int y, bool relative, LPPOINT previous) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return FALSE;
    POINT& o = dc->state.*origin;
    if (previous)
        *previous = o;
    o = relative ? POINT{o.x + x, o.y + y} : POINT{x, y};
    return TRUE;
}

BOOL getOrigin(HDC hdc, POINT DcState::*origin, LPPOINT out) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*origin;
    return TRUE;
}

} // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setOrigin(hdc, &DcState::viewportOrg, x, y, false, lppt);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
    return getOrigin(hdc, &DcState::viewportOrg, lppoint);
}
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setOrigin(hdc, &DcState::viewportOrg, x, y, true, lppt);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setOrigin(hdc, &DcState::windowOrg, x, y, false, lppt);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint) {
    return getOrigin(hdc, &DcState::windowOrg, lppoint);
}
BOOL OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setOrigin(hdc, &DcState::windowOrg, x, y, true, lppt);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
    return setOrigin(hdc, &DcState::brushOrg, x, y, false, lppt);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
    return getOrigin(hdc, &DcState::brushOrg, lppt);
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c) {
    DcObject* dc = dcOf(hdc);
    if (!dc || (!lppt && c > 0))
        return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = toDevice(*dc, lppt[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c) {
    DcObject* dc = dcOf(hdc);
    if (!dc || (!lppt && c > 0))
        return FALSE;
    for (int i = 0; i < c; ++i)
        lppt[i] = toLogical(*dc, lppt[i]);
    return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = dcOf(hdc);
    if (!dc)
        return ERROR;
    const POINT a = toDevice(*dc, {left, top});
    const POINT b = toDevice(*dc, {right, bottom});
    const RECT current = dc->state.clip ? *dc->state.clip : RECT{0, 0, dc->area.width(), dc->area.height()};
    RECT next{std::max(current.left, std::min(a.x, b.x)), std::max(current.top, std::min(a.y, b.y)),
              std::min(current.right, std::max(a.x, b.x)), std::min(current.bottom, std::max(a.y, b.y))};
    if (next.right <= next.left || next.bottom <= next.top)
        next = RECT{0, 0, 0, 0};
    dc->state.clip = next;
    return next.right > next.left ? SIMPLEREGION : NULLREGION;
}

int GetClipBox(HDC hdc, LPRECT lprect) {
    DcObject* dc = dcOf(hdc);
    if (!dc || !lprect)
        return ERROR;
    const RECT box = deviceClipBox(*dc);
    if (box.right <= box.left || box.bottom <= box.top) {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const POINT a = toLogical(*dc, {box.left, box.top});
    const POINT b = toLogical(*dc, {box.right, box.bottom});
    *lprect = RECT{a.x, a.y, b.x, b.y};
    return SIMPLEREGION;
}

BOOL GdiFlush() {
    return TRUE;
}

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    const long long product = static_cast<long long>(nNumber) * nNumerator;
    long long quotient = product / nDenominator;
    const long long remainder = product % nDenominator;
    // Round half away from zero.
    if (remainder != 0 && 2 * (remainder < 0 ? -remainder : remainder) >=
                              (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator))
        quotient += ((product < 0) != (nDenominator < 0)) ? -1 : 1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return static_cast<int>(quotient);
}
