#include "gdi/DeviceContext.h"

#include "gdi/DrawingObjects.h"
#include "gdi/StockObjects.h"

#include <algorithm>

namespace gdi {
namespace {} // namespace

void retainObject(HGDIOBJ handle, const void* dc) {
    Object* object = HandleTable::instance().find(handle);
    if (!object)
        return;
    ++object->selections;
    if (object->kind() == ObjectKind::Bitmap && !object->stock)
        static_cast<BitmapObject*>(object)->selectedInto = const_cast<void*>(dc);
}

void releaseObject(HGDIOBJ handle) {
    Object* object = HandleTable::instance().find(handle);
    if (!object || object->selections <= 0)
        return;
    if (--object->selections == 0 && object->kind() == ObjectKind::Bitmap)
        static_cast<BitmapObject*>(object)->selectedInto = nullptr;
}

namespace {
WindowDcProvider g_windowDcProvider = nullptr;
} // namespace

void retainSelections(const DcState& state, const void* dc) {
    retainObject(state.pen, dc);
    retainObject(state.brush, dc);
    retainObject(state.font, dc);
    retainObject(state.bitmap, dc);
    retainObject(state.palette, dc);
}

void releaseSelections(const DcState& state) {
    releaseObject(state.pen);
    releaseObject(state.brush);
    releaseObject(state.font);
    releaseObject(state.bitmap);
    releaseObject(state.palette);
}

DcObject::~DcObject() {
    releaseSelections(state);
    for (const DcState& s : saved)
        releaseSelections(s);
}

gfx::IntRect DcObject::toSurface(const RECT& rc) const {
    gfx::IntRect r{surfaceX(rc.left), surfaceY(rc.top), surfaceX(rc.right), surfaceY(rc.bottom)};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

gfx::IntRect DcObject::clipRect() const {
    gfx::IntRect r = area.intersected(surface ? surface->pixels.bounds() : gfx::IntRect{});
    if (state.clip) {
        const RECT& c = *state.clip;
        r = r.intersected({c.left + area.left, c.top + area.top, c.right + area.left, c.bottom + area.top});
    }
    return r;
}

DcState defaultDcState(bool memory) {
    DcState state;
    state.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    state.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    state.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
    state.palette = static_cast<HPALETTE>(stockObject(DEFAULT_PALETTE));
    if (memory)
        state.bitmap = defaultBitmap();
    return state;
}

HDC createSurfaceDC(SurfacePtr surface, const gfx::IntRect& area, HWND window, bool fromGetDC) {
    if (!surface)
        return nullptr;
    auto dc = std::make_unique<DcObject>(window ? DcKind::Window : DcKind::Display);
    dc->surface = std::move(surface);
    dc->area = area;
    dc->window = window;
    dc->released = fromGetDC;
    dc->state = defaultDcState(false);
    DcObject* raw = dc.get();
    void* handle = HandleTable::instance().add(std::move(dc));
    if (handle)
        retainSelections(raw->state, handle);
    return static_cast<HDC>(handle);
}

void setWindowDcProvider(WindowDcProvider provider) {
    g_windowDcProvider = provider;
}

WindowDcProvider windowDcProvider() {
    return g_windowDcProvider;
}

} // namespace gdi
