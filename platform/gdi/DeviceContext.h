// Device contexts: what they draw on, their state, and the mapping from logical coordinates (MM_TEXT:
// window origin and viewport origin only) to surface pixels.
#pragma once

#include "gdi/HandleTable.h"
#include "gdi/Surface.h"

#include "gfx/Line.h"

#include <platform/Gdi.h>

#include <optional>
#include <vector>

namespace gdi {

enum class DcKind {
    Memory,  // draws on the bitmap selected into it
    Display, // the whole screen (GetDC(NULL), CreateDC("DISPLAY"))
    Window,  // part of a surface given by the window layer
};

struct DcState {
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = TA_TOP | TA_LEFT;
    int rop2 = R2_COPYPEN;
    int mapMode = MM_TEXT;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT currentPos{0, 0};
    POINT brushOrg{0, 0};
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr; // memory contexts only
    HPALETTE palette = nullptr;
    bool paletteBackground = false; // selected with bForceBkgd
    std::optional<RECT> clip;       // device coordinates; none: the whole drawing area
};

struct DcObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::DC;
    explicit DcObject(DcKind kind) : Object(ObjectKind::DC), dcKind(kind) {}
    ~DcObject() override;

    DcKind dcKind;
    SurfacePtr surface;    // for memory contexts: the selected bitmap's
    gfx::IntRect area;     // the part of the surface this context draws on; device (0, 0) is its top-left
    HWND window = nullptr; // the window of a window context
    bool released = false; // handed out by GetDC: ReleaseDC deletes it
    DcState state;
    std::vector<DcState> saved;
    gfx::LineStyleState lineStyle; // dash position of the current figure

    // Logical -> surface pixel coordinates.
    int surfaceX(int x) const { return x - state.windowOrg.x + state.viewportOrg.x + area.left; }
    int surfaceY(int y) const { return y - state.windowOrg.y + state.viewportOrg.y + area.top; }
    gfx::IntPoint toSurface(int x, int y) const { return {surfaceX(x), surfaceY(y)}; }
    // A logical rectangle in surface coordinates, normalised so that left <= right and top <= bottom.
    gfx::IntRect toSurface(const RECT& rc) const;

    // Where drawing may land, in surface coordinates: the drawing area within the surface, narrowed by
    // the clip rectangle.
    gfx::IntRect clipRect() const;

    bool isMemory() const { return dcKind == DcKind::Memory; }
};

// Selection bookkeeping: every object in a state counts one selection; a bitmap remembers the context
// (its handle) it is selected into.
void retainSelections(const DcState& state, const void* dc);
void retainObject(HGDIOBJ handle, const void* dc);
void releaseObject(HGDIOBJ handle);
void releaseSelections(const DcState& state);

// A new context's state with the stock objects of a fresh context.
DcState defaultDcState(bool memory);

// Creates a context that draws on `area` of `surface` (the window layer's entry point for client and
// window contexts). The handle is released with ReleaseDC when `fromGetDC`, else with DeleteDC.
HDC createSurfaceDC(SurfacePtr surface, const gfx::IntRect& area, HWND window, bool fromGetDC);

// The window layer registers how GetDC(hwnd) makes a context for a window; without it GetDC fails for
// every window but the screen (NULL).
using WindowDcProvider = HDC (*)(HWND);
void setWindowDcProvider(WindowDcProvider provider);
WindowDcProvider windowDcProvider();

} // namespace gdi
