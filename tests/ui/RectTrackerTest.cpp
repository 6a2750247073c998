// The rectangle tracker: true rectangles and hit tests, drawing of every style on pixels, and Track
// driven by posted mouse messages, committed and cancelled.
#include "RecordingWindow.h"

#include <platform/RectTracker.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class RectTrackerTest : public RecordingWindows {
protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        ASSERT_TRUE(wnd.CreateEx(0, kClass, "", WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr));
        UpdateWindow(wnd.m_hWnd); // erased white
        drain();
    }
    void TearDown() override {
        wnd.DestroyWindow();
        RecordingWindows::TearDown();
    }

    COLORREF pixel(int x, int y) {
        CClientDC dc(&wnd);
        return dc.GetPixel(x, y);
    }
    // Every pixel of the client area, to compare before and after.
    std::vector<COLORREF> snapshot() {
        CClientDC dc(&wnd);
        std::vector<COLORREF> out;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                out.push_back(dc.GetPixel(x, y));
        return out;
    }
    void post(UINT message, int x, int y, WPARAM keys = MK_LBUTTON) {
        PostMessage(wnd.m_hWnd, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    CWnd wnd;
};

// Records the virtual calls Track makes.
class RecordingTracker : public CRectTracker {
public:
    using CRectTracker::CRectTracker;
    std::vector<CRect> drawn;
    std::vector<CRect> changedFrom;
    void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override {
        drawn.emplace_back(*lpRect);
        CRectTracker::DrawTrackerRect(lpRect, pWndClipTo, pDC, pWnd);
    }
    void OnChangedRect(const CRect& rectOld) override { changedFrom.push_back(rectOld); }
};

} // namespace

TEST_F(RectTrackerTest, DefaultsAndTrueRectanglePerStyle) {
    CRectTracker plain;
    EXPECT_EQ(plain.m_nHandleSize, 4);
    EXPECT_EQ(plain.m_sizeMin, CSize(8, 8));
    EXPECT_EQ(plain.m_nStyle, 0U);
    EXPECT_TRUE(plain.m_rect.IsRectNull());

    const struct {
        UINT style;
        CRect expected;
    } cases[] = {
        {0, {10, 10, 30, 30}},
        {CRectTracker::solidLine, {9, 9, 31, 31}},
        {CRectTracker::dottedLine | CRectTracker::hatchInside, {9, 9, 31, 31}},
        {CRectTracker::resizeInside, {10, 10, 30, 30}},
        {CRectTracker::resizeOutside, {6, 6, 34, 34}},
        {CRectTracker::hatchedBorder | CRectTracker::solidLine, {6, 6, 34, 34}},
    };
    for (const auto& c : cases) {
        CRectTracker t(CRect(30, 30, 10, 10), c.style); // inverted: the true rectangle is normalised
        CRect r;
        t.GetTrueRect(&r);
        EXPECT_EQ(r, c.expected) << c.style;
    }
}

TEST_F(RectTrackerTest, HitTestFindsHandlesMiddleAndNothing) {
    CRectTracker outside(CRect(20, 20, 60, 60), CRectTracker::resizeOutside);
    CRectTracker framed(CRect(20, 20, 60, 60), CRectTracker::solidLine);
    const struct {
        CPoint pt;
        int outsideHit;
        int framedHit;
    } cases[] = {
        {{17, 17}, CRectTracker::hitTopLeft, CRectTracker::hitNothing},
        {{62, 17}, CRectTracker::hitTopRight, CRectTracker::hitNothing},
        {{62, 62}, CRectTracker::hitBottomRight, CRectTracker::hitNothing},
        {{17, 62}, CRectTracker::hitBottomLeft, CRectTracker::hitNothing},
        {{40, 17}, CRectTracker::hitTop, CRectTracker::hitNothing},
        {{62, 40}, CRectTracker::hitRight, CRectTracker::hitNothing},
        {{40, 62}, CRectTracker::hitBottom, CRectTracker::hitNothing},
        {{17, 40}, CRectTracker::hitLeft, CRectTracker::hitNothing},
        {{40, 40}, CRectTracker::hitMiddle, CRectTracker::hitMiddle},
        {{19, 19}, CRectTracker::hitTopLeft, CRectTracker::hitMiddle}, // the frame belongs to the tracker
        {{70, 70}, CRectTracker::hitNothing, CRectTracker::hitNothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outside.HitTest(c.pt), c.outsideHit) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(framed.HitTest(c.pt), c.framedHit) << c.pt.x << "," << c.pt.y;
    }
    // A small rectangle shows its corners only.
    CRectTracker small(CRect(20, 20, 30, 30), CRectTracker::resizeOutside);
    EXPECT_EQ(small.GetHandleMask(), 0x0FU);
    EXPECT_EQ(small.HitTest(CPoint(25, 17)), CRectTracker::hitMiddle); // in the band, on no handle

    CRectTracker inverted(CRect(60, 20, 20, 60), 0);
    EXPECT_EQ(inverted.NormalizeHit(CRectTracker::hitTopLeft), CRectTracker::hitTopRight);
    EXPECT_EQ(inverted.NormalizeHit(CRectTracker::hitLeft), CRectTracker::hitRight);
    EXPECT_EQ(inverted.NormalizeHit(CRectTracker::hitTop), CRectTracker::hitTop);
    EXPECT_EQ(inverted.NormalizeHit(CRectTracker::hitMiddle), CRectTracker::hitMiddle);
}

TEST_F(RectTrackerTest, SolidFrameLiesOnePixelOutside) {
    CClientDC dc(&wnd);
    CRectTracker t(CRect(10, 10, 30, 30), CRectTracker::solidLine);
    t.Draw(&dc);
    for (CPoint p :
         {CPoint(9, 9), CPoint(30, 9), CPoint(30, 30), CPoint(9, 30), CPoint(20, 9), CPoint(9, 20)})
        EXPECT_EQ(dc.GetPixel(p), kBlack) << p.x << "," << p.y;
    for (CPoint p : {CPoint(10, 10), CPoint(29, 29), CPoint(8, 8), CPoint(31, 31)})
        EXPECT_EQ(dc.GetPixel(p), kWhite) << p.x << "," << p.y;
}

TEST_F(RectTrackerTest, DottedFrameAlternates) {
    CClientDC dc(&wnd);
    CRectTracker t(CRect(10, 10, 30, 30), CRectTracker::dottedLine);
    t.Draw(&dc);
    int black = 0, white = 0;
    for (int x = 9; x <= 30; ++x)
        (dc.GetPixel(x, 9) == kBlack ? black : white)++;
    EXPECT_GT(black, 5);
    EXPECT_GT(white, 5);
    EXPECT_EQ(dc.GetPixel(20, 20), kWhite);
}

TEST_F(RectTrackerTest, HatchingKeepsTheBackgroundBetweenItsLines) {
    CClientDC dc(&wnd);
    const COLORREF ground = RGB(200, 0, 0);
    dc.FillSolidRect(0, 0, 80, 60, ground);
    CRectTracker inside(CRect(10, 10, 30, 30), CRectTracker::hatchInside);
    inside.Draw(&dc);
    int lines = 0, kept = 0, other = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            (c == kBlack ? lines : c == ground ? kept : other)++;
        }
    EXPECT_EQ(lines, 100); // one pixel in four
    EXPECT_EQ(kept, 300);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(dc.GetPixel(9, 9), ground);
    EXPECT_EQ(dc.GetPixel(30, 30), ground);

    CRectTracker border(CRect(50, 20, 70, 40), CRectTracker::hatchedBorder);
    border.Draw(&dc);
    int band = 0;
    for (int x = 46; x < 74; ++x)
        for (int y = 16; y < 20; ++y)
            band += dc.GetPixel(x, y) == kBlack;
    EXPECT_GT(band, 20);
    for (int x = 50; x < 70; ++x)
        EXPECT_EQ(dc.GetPixel(x, 30), ground);
}

TEST_F(RectTrackerTest, HandlesInsideAndOutside) {
    CClientDC dc(&wnd);
    CRectTracker outside(CRect(10, 10, 40, 40), CRectTracker::resizeOutside);
    outside.Draw(&dc);
    EXPECT_EQ(dc.GetPixel(6, 6), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 9), kBlack);
    EXPECT_EQ(dc.GetPixel(10, 10), kWhite);
    EXPECT_EQ(dc.GetPixel(43, 43), kBlack);
    EXPECT_EQ(dc.GetPixel(25, 7), kBlack); // top side handle
    EXPECT_EQ(dc.GetPixel(18, 7), kWhite); // between handles
    EXPECT_EQ(dc.GetPixel(25, 25), kWhite);

    dc.FillSolidRect(0, 0, 80, 60, kWhite);
    CRectTracker inside(CRect(10, 10, 40, 40), CRectTracker::resizeInside);
    inside.Draw(&dc);
    EXPECT_EQ(dc.GetPixel(10, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(13, 13), kBlack);
    EXPECT_EQ(dc.GetPixel(14, 14), kWhite);
    EXPECT_EQ(dc.GetPixel(39, 39), kBlack);
    EXPECT_EQ(dc.GetPixel(9, 9), kWhite);
}

TEST_F(RectTrackerTest, DrawIgnoresTheContextOrigins) {
    CClientDC dc(&wnd);
    dc.SetViewportOrg(5, 5);
    CRectTracker t(CRect(10, 10, 30, 30), CRectTracker::solidLine);
    t.Draw(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(5, 5)); // restored
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(dc.GetPixel(9, 9), kBlack);
}

TEST_F(RectTrackerTest, DragByPostedMessagesMovesByTheMouseDelta) {
    const auto before = snapshot();
    RecordingTracker t(CRect(10, 10, 30, 30), CRectTracker::dottedLine);
    std::vector<COLORREF> midDrag;
    react() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER)
            midDrag = snapshot();
        return m == WM_USER;
    };
    post(WM_MOUSEMOVE, 22, 21);
    post(WM_MOUSEMOVE, 27, 25);
    PostMessage(wnd.m_hWnd, WM_USER, 0, 0); // dispatched by the loop: sees the frame
    post(WM_LBUTTONUP, 32, 28, 0);

    EXPECT_TRUE(t.Track(&wnd, CPoint(20, 20)));
    EXPECT_EQ(t.m_rect, CRect(22, 18, 42, 38));
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(t.changedFrom.size(), 3U);
    EXPECT_EQ(t.changedFrom[0], CRect(10, 10, 30, 30));
    EXPECT_EQ(t.changedFrom[2], CRect(17, 15, 37, 35));
    // Each frame is drawn and drawn again to remove it.
    EXPECT_EQ(t.drawn.size(), 6U);
    EXPECT_EQ(t.drawn.back(), CRect(22, 18, 42, 38));
    ASSERT_FALSE(midDrag.empty());
    EXPECT_NE(midDrag, before);
    EXPECT_NE(midDrag[15 * 80 + 17], kWhite); // the frame's top-left corner, inverted
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RectTrackerTest, CancelledDragsRestoreTheRectangle) {
    const auto before = snapshot();
    HWND other = make(10, 10);
    // Each case posts a drag that something cancels before the button goes up.
    const auto drag = [&](std::function<void()> cancel) {
        post(WM_MOUSEMOVE, 25, 25);
        cancel();
        post(WM_MOUSEMOVE, 40, 40);
        post(WM_LBUTTONUP, 40, 40, 0);
    };
    const struct {
        const char* what;
        std::function<void()> queue;
    } cases[] = {
        {"escape", [&] { drag([&] { PostMessage(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0); }); }},
        {"right button", [&] { drag([&] { post(WM_RBUTTONDOWN, 25, 25, MK_LBUTTON | MK_RBUTTON); }); }},
        {"capture taken", [&] { drag([&] { PostMessage(wnd.m_hWnd, WM_USER + 1, 0, 0); }); }},
        {"capture message", [&] { drag([&] { PostMessage(wnd.m_hWnd, WM_CAPTURECHANGED, 0, 0); }); }},
        {"nothing posted", [] {}},
        {"button never released", [&] { post(WM_MOUSEMOVE, 25, 25); }},
    };
    react() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER + 1)
            SetCapture(other);
        return false;
    };
    for (const auto& c : cases) {
        RecordingTracker t(CRect(10, 10, 30, 30), CRectTracker::solidLine);
        c.queue();
        EXPECT_FALSE(t.Track(&wnd, CPoint(20, 20))) << c.what;
        EXPECT_EQ(t.m_rect, CRect(10, 10, 30, 30)) << c.what;
        EXPECT_NE(GetCapture(), wnd.m_hWnd) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        ReleaseCapture();
        drain();
    }
}

TEST_F(RectTrackerTest, PressOutsideOrNoMoveReturnsZero) {
    CRectTracker t(CRect(10, 10, 30, 30), CRectTracker::solidLine);
    post(WM_LBUTTONUP, 50, 50, 0);
    EXPECT_FALSE(t.Track(&wnd, CPoint(50, 50)));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)); // the queue was not read
    EXPECT_EQ(GetCapture(), nullptr);
    drain();

    post(WM_LBUTTONUP, 20, 20, 0);
    EXPECT_FALSE(t.Track(&wnd, CPoint(20, 20))); // released where it was pressed
    EXPECT_EQ(t.m_rect, CRect(10, 10, 30, 30));
    EXPECT_FALSE(t.Track(nullptr, CPoint(20, 20)));
}

TEST_F(RectTrackerTest, HandleDragResizesAndKeepsTheMinimumSize) {
    CRectTracker t(CRect(10, 10, 40, 40), CRectTracker::resizeOutside);
    post(WM_MOUSEMOVE, 50, 45);
    post(WM_LBUTTONUP, 50, 45, 0);
    EXPECT_TRUE(t.Track(&wnd, CPoint(42, 42))); // bottom-right handle
    EXPECT_EQ(t.m_rect, CRect(10, 10, 48, 43));

    post(WM_LBUTTONUP, 0, 0, 0); // across the opposite corner: stops at the minimum size
    EXPECT_TRUE(t.Track(&wnd, CPoint(50, 45)));
    EXPECT_EQ(t.m_rect, CRect(10, 10, 18, 18));

    CRectTracker free(CRect(10, 10, 40, 40), CRectTracker::resizeOutside);
    post(WM_LBUTTONUP, 2, 2, 0);
    EXPECT_TRUE(free.Track(&wnd, CPoint(42, 42), TRUE));
    EXPECT_EQ(free.m_rect, CRect(10, 10, 0, 0)); // inversion allowed and kept
}

TEST_F(RectTrackerTest, WindowDestroyedDuringTheDragCancelsIt) {
    CWnd doomed;
    ASSERT_TRUE(doomed.CreateEx(0, kClass, "", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    drain();
    CRectTracker t(CRect(10, 10, 30, 30), CRectTracker::dottedLine);
    PostMessage(doomed.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 25));
    PostMessage(doomed.m_hWnd, WM_CLOSE, 0, 0);
    PostMessage(doomed.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(25, 25));
    EXPECT_FALSE(t.Track(&doomed, CPoint(20, 20)));
    EXPECT_EQ(t.m_rect, CRect(10, 10, 30, 30));
    EXPECT_EQ(doomed.m_hWnd, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}
