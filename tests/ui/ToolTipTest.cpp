// The tooltip control on a real window: tools, texts, rectangles, delays, and tips shown and hidden
// by relayed mouse messages under the manual clock.
#include "RecordingWindow.h"

#include <platform/CString.h>
#include <platform/ToolTip.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class ToolTipTest : public RecordingWindows {
protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        ASSERT_TRUE(host.CreateEx(0, kClass, "host", WS_VISIBLE, 100, 50, 200, 150, nullptr, nullptr));
        tip = std::make_unique<CToolTipCtrl>();
        ASSERT_TRUE(tip->Create(&host));
        tip->Activate(TRUE);
        ASSERT_TRUE(tip->AddTool(&host, "012:003 Cooler", CRect(10, 10, 60, 30), 1));
        ASSERT_TRUE(tip->AddTool(&host, "Freezer", CRect(80, 10, 130, 30), 2));
        drain();
    }
    void TearDown() override {
        tip.reset();
        host.DestroyWindow();
        RecordingWindows::TearDown();
    }

    void relay(UINT message, int x, int y, WPARAM keys = 0) {
        MSG msg{host.m_hWnd, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)),
                0,           {0, 0}};
        tip->RelayEvent(&msg);
    }
    // Lets the clock run and the control handle its timers.
    void wait(DWORD ms) {
        PlatformAdvanceClock(ms);
        PlatformDispatchPending();
    }
    PLATFORM_TOOLTIP_STATE state() {
        PLATFORM_TOOLTIP_STATE s{};
        EXPECT_TRUE(PlatformGetToolTipState(tip->m_hWnd, &s));
        return s;
    }
    CString textOf(UINT_PTR id) {
        CString s;
        tip->GetText(s, &host, id);
        return s;
    }

    CWnd host;
    std::unique_ptr<CToolTipCtrl> tip;
};

} // namespace

TEST_F(ToolTipTest, ToolsByIdWithTextsAndUnknownIdsChangeNothing) {
    EXPECT_EQ(tip->GetToolCount(), 2);
    EXPECT_EQ(textOf(1), "012:003 Cooler");
    EXPECT_EQ(textOf(2), "Freezer");
    EXPECT_EQ(textOf(3), "");

    tip->UpdateTipText("Freezer 2", &host, 2);
    tip->UpdateTipText("nobody", &host, static_cast<UINT_PTR>(-1));
    tip->DelTool(&host, 7);
    EXPECT_EQ(tip->GetToolCount(), 2);
    EXPECT_EQ(textOf(2), "Freezer 2");

    // A second tool with an id in use is added; the first one answers until it is deleted.
    ASSERT_TRUE(tip->AddTool(&host, "second", CRect(0, 0, 5, 5), 1));
    EXPECT_EQ(tip->GetToolCount(), 3);
    EXPECT_EQ(textOf(1), "012:003 Cooler");
    tip->DelTool(&host, 1);
    EXPECT_EQ(tip->GetToolCount(), 2);
    EXPECT_EQ(textOf(1), "second");
    tip->DelTool(&host, 1);
    tip->DelTool(&host, 2);
    EXPECT_EQ(tip->GetToolCount(), 0);
}

TEST_F(ToolTipTest, RawMessagesCheckTheirToolInfo) {
    TOOLINFO ti{};
    ti.cbSize = TTTOOLINFO_V1_SIZE - 1;
    ti.hwnd = host.m_hWnd;
    ti.uId = 9;
    ti.lpszText = const_cast<LPSTR>("x");
    EXPECT_EQ(::SendMessage(tip->m_hWnd, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)), FALSE);
    EXPECT_EQ(::SendMessage(tip->m_hWnd, TTM_ADDTOOL, 0, 0), FALSE);
    EXPECT_EQ(::SendMessage(tip->m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 2);

    // TTM_GETTEXT without a size keeps to the classic 80 characters.
    const std::string longText(100, 'x');
    tip->UpdateTipText(longText.c_str(), &host, 1);
    char buffer[128];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    TOOLINFO get{};
    get.cbSize = sizeof get;
    get.hwnd = host.m_hWnd;
    get.uId = 1;
    get.lpszText = buffer;
    ::SendMessage(tip->m_hWnd, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(std::string(buffer), std::string(79, 'x'));
    EXPECT_EQ(buffer[80], '#');
}

TEST_F(ToolTipTest, DelaysDefaultFromTheDoubleClickTime) {
    EXPECT_EQ(tip->GetDelayTime(TTDT_INITIAL), 500);
    EXPECT_EQ(tip->GetDelayTime(TTDT_AUTOPOP), 5000);
    EXPECT_EQ(tip->GetDelayTime(TTDT_RESHOW), 100);
    tip->SetDelayTime(1000);
    EXPECT_EQ(tip->GetDelayTime(TTDT_INITIAL), 1000);
    EXPECT_EQ(tip->GetDelayTime(TTDT_AUTOPOP), 10000);
    EXPECT_EQ(tip->GetDelayTime(TTDT_RESHOW), 200);
    tip->SetDelayTime(TTDT_AUTOPOP, 700);
    EXPECT_EQ(tip->GetDelayTime(TTDT_AUTOPOP), 700);
    tip->SetDelayTime(TTDT_AUTOMATIC, -1);
    EXPECT_EQ(tip->GetDelayTime(TTDT_AUTOPOP), 5000);
}

TEST_F(ToolTipTest, TipShowsBelowTheCursorAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
    relay(WM_MOUSEMOVE, 15, 15);
    wait(499);
    EXPECT_FALSE(state().bShown);
    wait(1);
    PLATFORM_TOOLTIP_STATE s = state();
    ASSERT_TRUE(s.bShown);
    EXPECT_STREQ(s.szText, "012:003 Cooler");
    EXPECT_EQ(s.hwndTool, host.m_hWnd);
    EXPECT_EQ(s.uIdTool, 1U);
    EXPECT_EQ(s.rcTip.left, 15);
    EXPECT_EQ(s.rcTip.top, 35);
    EXPECT_GT(s.rcTip.right - s.rcTip.left, 20);
    EXPECT_EQ(s.rcScreen.left, 115); // the host's client area starts at (100, 50)
    EXPECT_TRUE(IsWindowVisible(tip->m_hWnd));

    wait(4999);
    EXPECT_TRUE(state().bShown);
    wait(1);
    EXPECT_FALSE(state().bShown);
    EXPECT_FALSE(IsWindowVisible(tip->m_hWnd));
    // It stays away while the mouse stays on the tool, and comes back after leaving and returning.
    relay(WM_MOUSEMOVE, 20, 16);
    wait(1000);
    EXPECT_FALSE(state().bShown);
    relay(WM_MOUSEMOVE, 5, 5);
    relay(WM_MOUSEMOVE, 20, 16);
    wait(500);
    EXPECT_TRUE(state().bShown);
}

TEST_F(ToolTipTest, MovingWithinTheToolRestartsTheWait) {
    relay(WM_MOUSEMOVE, 15, 15);
    wait(300);
    relay(WM_MOUSEMOVE, 16, 15);
    wait(300);
    EXPECT_FALSE(state().bShown);
    relay(WM_MOUSEMOVE, 16, 15); // the same point: the mouse rests
    wait(200);
    EXPECT_TRUE(state().bShown);
}

TEST_F(ToolTipTest, PressOrMovingOffHides) {
    const struct {
        UINT message;
        int x;
    } hiders[] = {{WM_LBUTTONDOWN, 15}, {WM_RBUTTONDOWN, 15}, {WM_LBUTTONUP, 15}, {WM_MOUSEMOVE, 70}};
    for (const auto& h : hiders) {
        relay(WM_MOUSEMOVE, 5, 5);
        relay(WM_MOUSEMOVE, 15, 15);
        wait(500);
        ASSERT_TRUE(state().bShown);
        relay(h.message, h.x, 15);
        EXPECT_FALSE(state().bShown) << h.message;
        wait(1000);
        EXPECT_FALSE(state().bShown) << h.message;
    }
}

TEST_F(ToolTipTest, AnotherToolFollowsAfterTheReshowDelay) {
    relay(WM_MOUSEMOVE, 15, 15);
    wait(500);
    relay(WM_MOUSEMOVE, 90, 15);
    EXPECT_FALSE(state().bShown);
    wait(99);
    EXPECT_FALSE(state().bShown);
    wait(1);
    PLATFORM_TOOLTIP_STATE s = state();
    ASSERT_TRUE(s.bShown);
    EXPECT_STREQ(s.szText, "Freezer");
    EXPECT_EQ(s.rcTip.left, 90);
}

TEST_F(ToolTipTest, InactiveControlShowsNothing) {
    tip->Activate(FALSE);
    relay(WM_MOUSEMOVE, 15, 15);
    wait(2000);
    EXPECT_FALSE(state().bShown);
    EXPECT_FALSE(state().bActive);

    tip->Activate(TRUE);
    relay(WM_MOUSEMOVE, 15, 15);
    wait(500);
    ASSERT_TRUE(state().bShown);
    tip->Activate(FALSE);
    EXPECT_FALSE(state().bShown);
}

TEST_F(ToolTipTest, MovedRectangleAndUpdatedTextAreUsed) {
    tip->SetToolRect(&host, 1, CRect(100, 100, 150, 140));
    relay(WM_MOUSEMOVE, 15, 15);
    wait(600);
    EXPECT_FALSE(state().bShown);
    relay(WM_MOUSEMOVE, 110, 110);
    wait(500);
    ASSERT_TRUE(state().bShown);
    tip->UpdateTipText("renamed", &host, 1);
    EXPECT_STREQ(state().szText, "renamed");
    tip->DelTool(&host, 1);
    EXPECT_FALSE(state().bShown);
}

TEST_F(ToolTipTest, TipIsDrawnFramedOnTheInfoColourWithItsText) {
    relay(WM_MOUSEMOVE, 15, 15);
    wait(500);
    const PLATFORM_TOOLTIP_STATE s = state();
    ASSERT_TRUE(s.bShown);
    CClientDC dc(&host);
    dc.FillSolidRect(0, 0, 200, 150, RGB(0, 128, 0));
    ASSERT_TRUE(PlatformDrawToolTip(tip->m_hWnd, dc.m_hDC));
    const CRect r(s.rcTip);
    EXPECT_EQ(dc.GetPixel(r.left, r.top), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(r.right - 1, r.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(r.left + 1, r.top + 1), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(dc.GetPixel(r.right, r.bottom), RGB(0, 128, 0));
    int inked = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            inked += dc.GetPixel(x, y) != GetSysColor(COLOR_INFOBK);
    EXPECT_GT(inked, 20); // the text's ink

    // The tip window's own surface holds the same picture.
    PLATFORM_WINDOW_SURFACE own{};
    ASSERT_TRUE(PlatformGetWindowSurface(tip->m_hWnd, &own));
    EXPECT_EQ(own.width, r.Width());
    EXPECT_EQ(own.height, r.Height());

    tip->Pop();
    EXPECT_FALSE(PlatformDrawToolTip(tip->m_hWnd, dc.m_hDC));
}

TEST_F(ToolTipTest, DestroyingTheOwnerTakesTheControlAlong) {
    const HWND tipWindow = tip->m_hWnd;
    host.DestroyWindow();
    EXPECT_FALSE(IsWindow(tipWindow));
    EXPECT_EQ(tip->m_hWnd, nullptr);
    EXPECT_EQ(tip->GetToolCount(), 0);
    EXPECT_FALSE(tip->AddTool(&host, "x", CRect(0, 0, 1, 1), 1));
    CString s;
    tip->GetText(s, &host, 1);
    EXPECT_TRUE(s.IsEmpty());
    PLATFORM_TOOLTIP_STATE st;
    EXPECT_FALSE(PlatformGetToolTipState(tipWindow, &st));
}

namespace {

// What the control holds, as a plain list searched from the front: the twin of its indexed tools.
struct ModelTool {
    UINT_PTR id;
    CRect rect;
    std::string text;
};

} // namespace

TEST_F(ToolTipTest, IndexedToolsAnswerAsAListSearchedFromTheFront) {
    // Seeded random additions (ids repeat), deletions, moves and new texts, many deletions in a row
    // among them; after each, every id's text and rectangle, the count and the tool under a few points
    // are those of the plain list.
    tip->DelTool(&host, 1);
    tip->DelTool(&host, 2);
    std::vector<ModelTool> model;
    const auto first = [&model](UINT_PTR id) {
        return std::find_if(model.begin(), model.end(), [id](const ModelTool& t) { return t.id == id; });
    };
    std::mt19937 random(7);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 3000; ++step) {
        const auto id = static_cast<UINT_PTR>(1 + pick(40));
        const CRect rect(pick(180), pick(120), 0, 0);
        const CRect placed(rect.left, rect.top, rect.left + 1 + pick(30), rect.top + 1 + pick(30));
        const int nOp = step % 500 < 100 ? 1 : pick(4); // every 500 steps, a run of deletions
        if (nOp == 0) {
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "t" + string.
            std::string text(1, 't');
            text += std::to_string(step);
            ASSERT_TRUE(tip->AddTool(&host, text.c_str(), placed, id));
            model.push_back({id, placed, text});
        } else if (nOp == 1) {
            tip->DelTool(&host, id);
            if (auto it = first(id); it != model.end())
                model.erase(it);
        } else if (nOp == 2) {
            tip->SetToolRect(&host, id, placed);
            if (auto it = first(id); it != model.end())
                it->rect = placed;
        } else {
            std::string text(1, 'u');
            text += std::to_string(step);
            tip->UpdateTipText(text.c_str(), &host, id);
            if (auto it = first(id); it != model.end())
                it->text = text;
        }
        ASSERT_EQ(tip->GetToolCount(), static_cast<int>(model.size())) << step;
        for (UINT_PTR each = 1; each <= 40; ++each) {
            const auto it = first(each);
            ASSERT_EQ(std::string(textOf(each)), it == model.end() ? "" : it->text) << step << " " << each;
        }
        const CPoint point(pick(200), pick(140));
        relay(WM_MOUSEMOVE, point.x, point.y);
        const auto hit = std::find_if(model.begin(), model.end(), [&point](const ModelTool& t) {
            return t.rect.PtInRect(point) != FALSE;
        });
        const PLATFORM_TOOLTIP_STATE s = state();
        ASSERT_EQ(s.uIdTool, hit == model.end() ? 0 : hit->id) << step;
    }
}
