// The update region, painting, window contexts on the surface, scroll positions and the host's view.
#include "RecordingWindow.h"

#include <platform/Display.h>
#include <platform/Wnd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using PaintingTest = RecordingWindows;

namespace {

std::uint32_t surfacePixel(HWND h, int x, int y) {
    PLATFORM_WINDOW_SURFACE s{};
    EXPECT_TRUE(PlatformGetWindowSurface(h, &s));
    EXPECT_EQ(s.bitsPerPixel, 32);
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.stride;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

RECT updateOf(HWND h) {
    RECT rc;
    GetUpdateRect(h, &rc, FALSE);
    return rc;
}

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(PaintingTest, InvalidatedRectanglesUniteWithinTheClientArea) {
    HWND h = make(100, 80);
    RECT a{10, 10, 20, 20}, b{50, 5, 200, 30}, outside{300, 300, 400, 400};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    InvalidateRect(h, &outside, FALSE);
    EXPECT_TRUE(same(updateOf(h), RECT{10, 5, 100, 30}));

    struct Case {
        RECT validated;
        RECT left;
    };
    // What validation leaves of (10, 5, 100, 30): a band off one side shrinks it; a hole keeps it whole.
    const Case cases[] = {
        {{0, 0, 100, 10}, {10, 10, 100, 30}}, {{0, 20, 120, 40}, {10, 5, 100, 20}},
        {{0, 0, 50, 40}, {50, 5, 100, 30}},   {{30, 10, 40, 20}, {10, 5, 100, 30}},
        {{0, 0, 100, 80}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        InvalidateRect(h, nullptr, FALSE);
        ValidateRect(h, nullptr);
        RECT start{10, 5, 100, 30};
        InvalidateRect(h, &start, FALSE);
        ValidateRect(h, &c.validated);
        EXPECT_TRUE(same(updateOf(h), c.left)) << c.validated.left << "," << c.validated.top;
    }
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(PaintingTest, BeginPaintGivesTheUpdateRectangleErasesAndValidates) {
    HWND h = make(40, 30);
    InvalidateRect(h, nullptr, TRUE);
    GetUpdateRect(h, nullptr, TRUE); // all white
    ValidateRect(h, nullptr);
    RECT r{5, 6, 15, 16};
    InvalidateRect(h, &r, TRUE);
    log().clear();
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    ASSERT_NE(hdc, nullptr);
    EXPECT_TRUE(same(ps.rcPaint, r));
    ASSERT_EQ(only(WM_ERASEBKGND).size(), 1U);
    EXPECT_EQ(only(WM_ERASEBKGND)[0].wParam, reinterpret_cast<WPARAM>(hdc));
    EXPECT_FALSE(ps.fErase); // the class brush erased it
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    // Drawing is clipped to the update rectangle.
    RECT all{0, 0, 40, 30};
    FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(EndPaint(h, &ps));
    EXPECT_EQ(surfacePixel(h, 5, 6), 0x000000U);
    EXPECT_EQ(surfacePixel(h, 14, 15), 0x000000U);
    EXPECT_EQ(surfacePixel(h, 15, 15), 0xFFFFFFU);
    EXPECT_EQ(surfacePixel(h, 4, 6), 0xFFFFFFU);

    // No class brush: the background is left to the window.
    react() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return m == WM_ERASEBKGND;
    };
    InvalidateRect(h, nullptr, TRUE);
    BeginPaint(h, &ps);
    EXPECT_TRUE(ps.fErase);
    EndPaint(h, &ps);
}

TEST_F(PaintingTest, EraseFillsWithTheClassColour) {
    HWND h = make(8, 8);
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(h, nullptr, TRUE));
    EXPECT_EQ(surfacePixel(h, 7, 7), 0xFFFFFFU); // COLOR_WINDOW + 1: white
}

TEST_F(PaintingTest, PaintComesForVisibleWindowsOnlyAndUpdateWindowSendsItAtOnce) {
    HWND hidden = make(10, 10);
    HWND shown = make(10, 10, WS_VISIBLE);
    InvalidateRect(hidden, nullptr, FALSE);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, shown);
    DispatchMessage(&msg); // DefWindowProc validates: no second WM_PAINT
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

    log().clear();
    UpdateWindow(shown);
    EXPECT_TRUE(only(WM_PAINT).empty());
    UpdateWindow(hidden);
    EXPECT_EQ(only(WM_PAINT).size(), 1U);
    EXPECT_FALSE(GetUpdateRect(hidden, nullptr, FALSE));
}

TEST_F(PaintingTest, ClientDcDrawingLandsInTheWindowPixels) {
    CWnd wnd;
    HWND h = make(30, 20);
    ASSERT_TRUE(wnd.Attach(h));
    {
        CClientDC dc(&wnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        dc.FillSolidRect(2, 3, 4, 5, RGB(0x12, 0x34, 0x56));
        EXPECT_EQ(dc.GetPixel(2, 3), RGB(0x12, 0x34, 0x56));
    }
    EXPECT_EQ(surfacePixel(h, 2, 3), 0x123456U);
    EXPECT_EQ(surfacePixel(h, 5, 7), 0x123456U);
    EXPECT_EQ(surfacePixel(h, 6, 7), 0x000000U);

    CDC* pDC = wnd.GetDC();
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(pDC->GetPixel(4, 4), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(wnd.ReleaseDC(pDC), 1);
    wnd.Detach();
}

TEST_F(PaintingTest, ResizingKeepsTheOverlapAndInvalidates) {
    HWND h = make(10, 10);
    HDC hdc = GetDC(h);
    SetPixel(hdc, 9, 9, RGB(255, 0, 0));
    ReleaseDC(h, hdc);
    ValidateRect(h, nullptr);
    ASSERT_TRUE(MoveWindow(h, 0, 0, 20, 12, TRUE));
    EXPECT_EQ(surfacePixel(h, 9, 9), 0xFF0000U);
    EXPECT_TRUE(same(updateOf(h), RECT{0, 0, 20, 12}));
}

TEST_F(PaintingTest, SavedPngHasThePngSignature) {
    HWND h = make(4, 4);
    const auto path = std::filesystem::path(DERODE_BINARY_DIR) / "ui-window-surface.png";
    ASSERT_TRUE(PlatformSaveWindowPng(h, path.string().c_str()));
    std::ifstream in(path, std::ios::binary);
    char signature[8]{};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);
    EXPECT_FALSE(PlatformSaveWindowPng(h, "/nonexistent-dir/x.png"));
}

TEST_F(PaintingTest, ScrollPositionsStayInTheirRange) {
    HWND h = make();
    int lo = -1, hi = -1;
    ASSERT_TRUE(GetScrollRange(h, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 40, TRUE), 0);
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 250, TRUE), 40);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 100);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 0);
    ASSERT_TRUE(SetScrollRange(h, SB_VERT, 0, 2000, FALSE));
    SetScrollPos(h, SB_VERT, 250, TRUE);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 250);
    SetScrollRange(h, SB_VERT, 0, 10, FALSE);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 10);
    EXPECT_EQ(SetScrollPos(h, SB_CTL, 5, TRUE), 0);
    EXPECT_FALSE(GetScrollRange(h, SB_BOTH, &lo, &hi));
}

TEST_F(PaintingTest, OnAPaletteDisplayWindowsHoldPaletteIndices) {
    ASSERT_TRUE(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256));
    HWND h = make(6, 6);
    PLATFORM_WINDOW_SURFACE s{};
    ASSERT_TRUE(PlatformGetWindowSurface(h, &s));
    EXPECT_EQ(s.bitsPerPixel, 8);
    EXPECT_EQ(s.stride, 6);
    HDC hdc = GetDC(h);
    RECT all{0, 0, 6, 6};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)); // a static colour
    FillRect(hdc, &all, red);
    DeleteObject(red);
    EXPECT_EQ(GetPixel(hdc, 3, 3), RGB(255, 0, 0));
    ReleaseDC(h, hdc);
    PALETTEENTRY entry{};
    const BYTE index = static_cast<const BYTE*>(s.pixels)[0];
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetSystemPaletteEntries(screen, index, 1, &entry), 1U);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), RGB(255, 0, 0));
    DestroyWindow(h);
    PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR);
}
