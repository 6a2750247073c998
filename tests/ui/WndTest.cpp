// CWnd: creation through the framework procedure, the maps, destruction and class registration.
#include "RecordingWindow.h"

#include <platform/Wnd.h>

using WndTest = RecordingWindows;

namespace {

class TracingWnd : public CWnd {
public:
    std::vector<UINT> messages;
    int postNcDestroyCalls = 0;
    HWND handleAtNcDestroy = nullptr;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        if (message == WM_USER)
            return 77;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {
        ++postNcDestroyCalls;
        handleAtNcDestroy = m_hWnd;
    }
};

} // namespace

TEST_F(WndTest, CreateExRoutesEveryMessageThroughWindowProcToTheClassProcedure) {
    TracingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "w", WS_OVERLAPPED, 0, 0, 50, 40, nullptr, nullptr));
    ASSERT_NE(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.GetSafeHwnd(), wnd.m_hWnd);
    ASSERT_GE(wnd.messages.size(), 2U);
    EXPECT_EQ(wnd.messages[0], WM_NCCREATE);
    EXPECT_EQ(wnd.messages[1], WM_CREATE);
    EXPECT_EQ(only(WM_CREATE).size(), 1U); // passed on to the class procedure

    EXPECT_EQ(wnd.SendMessage(WM_USER), 77);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    CRect rc;
    wnd.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 50, 40));
    EXPECT_FALSE(wnd.CreateEx(0, kClass, "again", 0, 0, 0, 1, 1, nullptr, nullptr));

    const HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.postNcDestroyCalls, 1);
    EXPECT_EQ(wnd.handleAtNcDestroy, nullptr);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(WndTest, DeletingTheObjectDestroysItsWindow) {
    HWND h;
    {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, kClass, "", 0, 0, 0, 10, 10, nullptr, nullptr));
        h = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(only(WM_NCDESTROY).size(), 1U);
}

TEST_F(WndTest, FailedCreationLeavesTheObjectEmptyAndTheNextWindowAlone) {
    CWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, "UiTestNoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    HWND other = make();
    EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);
}

TEST_F(WndTest, TemporaryWrappersStayForTheLifeOfTheirWindow) {
    HWND h = make();
    CWnd* temp = CWnd::FromHandle(h);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, h);
    EXPECT_EQ(CWnd::FromHandle(h), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    HWND child = make(5, 5, WS_CHILD, h);
    EXPECT_EQ(CWnd::FromHandle(child)->GetParent(), temp);
    DestroyWindow(h);
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST_F(WndTest, AttachedWindowIsLetGoWhenDestroyedByHandle) {
    CWnd wnd;
    HWND h = make();
    ASSERT_TRUE(wnd.Attach(h));
    CWnd other;
    EXPECT_FALSE(other.Attach(h));
    DestroyWindow(h);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(WndTest, FrameworkRegistrationSucceedsAgainForAKnownClass) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "UiTestFrameworkClass";
    EXPECT_TRUE(AfxRegisterClass(&wc));
    EXPECT_TRUE(AfxRegisterClass(&wc));
    EXPECT_EQ(RegisterClass(&wc), 0);
    WNDCLASS found{};
    ASSERT_TRUE(GetClassInfo(nullptr, "UiTestFrameworkClass", &found));
    EXPECT_EQ(found.style, CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE);
    EXPECT_NE(found.hCursor, nullptr);
    UnregisterClass("UiTestFrameworkClass", nullptr);
}

TEST_F(WndTest, ToolTipsFlagAndScrollThroughTheObject) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "", 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_FALSE(wnd.PlatformToolTipsEnabled());
    EXPECT_TRUE(wnd.EnableToolTips());
    EXPECT_TRUE(wnd.PlatformToolTipsEnabled());
    EXPECT_FALSE(wnd.EnableToolTips(FALSE));
    EXPECT_FALSE(wnd.PlatformToolTipsEnabled());
    wnd.SetScrollPos(SB_HORZ, 30);
    EXPECT_EQ(wnd.GetScrollPos(SB_HORZ), 30);
    EXPECT_EQ(::GetScrollPos(wnd.m_hWnd, SB_HORZ), 30);
}
