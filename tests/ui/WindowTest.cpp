// Window classes, creation and destruction, relations, geometry and visibility.
#include "RecordingWindow.h"

#include <platform/LastError.h>

#include <cstring>

using WindowTest = RecordingWindows;

namespace {

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

} // namespace

TEST_F(WindowTest, DuplicateClassNameFailsAndKeepsTheFirstRegistration) {
    WNDCLASS wc{};
    wc.lpfnWndProc = &Plain;
    wc.style = CS_HREDRAW;
    wc.lpszClassName = "UiTestDuplicate";
    const ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);

    wc.style = CS_VREDRAW;
    wc.lpszClassName = "uitestDUPLICATE"; // names compare without case
    SetLastError(0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    WNDCLASS found{};
    ASSERT_TRUE(GetClassInfo(nullptr, "UiTestDuplicate", &found));
    EXPECT_EQ(found.style, CS_HREDRAW);
    ASSERT_TRUE(GetClassInfo(nullptr, MAKEINTATOM(atom), &found));
    EXPECT_STREQ(found.lpszClassName, "UiTestDuplicate");

    EXPECT_TRUE(UnregisterClass("UiTestDuplicate", nullptr));
    EXPECT_FALSE(GetClassInfo(nullptr, "UiTestDuplicate", &found));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowTest, ClassWithWindowsCannotBeUnregisteredAndUnknownClassCreatesNothing) {
    HWND h = make();
    EXPECT_FALSE(UnregisterClass(kClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    EXPECT_TRUE(IsWindow(h));

    EXPECT_EQ(CreateWindow("UiTestNoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(CreateWindow(kClass, "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrderWithTheClientSize) {
    HWND h = make(120, 80, WS_VISIBLE | WS_VSCROLL);
    ASSERT_TRUE(IsWindow(h));
    std::vector<UINT> order;
    for (const Received& r : log())
        order.push_back(r.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(only(WM_SIZE)[0].lParam, MAKELPARAM(120, 80));

    RECT rc;
    ASSERT_TRUE(GetClientRect(h, &rc));
    EXPECT_EQ(rc.right, 120);
    EXPECT_EQ(rc.bottom, 80);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_STYLE), static_cast<LONG_PTR>(WS_VISIBLE | WS_VSCROLL));
    char text[16];
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 4);
    EXPECT_STREQ(text, "test");
    char name[32];
    EXPECT_EQ(GetClassName(h, name, sizeof name), static_cast<int>(std::strlen(kClass)));
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow) {
    for (const LRESULT refusal : {LRESULT{FALSE}, LRESULT{-1}}) {
        const UINT refusedMessage = refusal == FALSE ? WM_NCCREATE : WM_CREATE;
        react() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& result) {
            if (m != refusedMessage)
                return false;
            result = refusal;
            return true;
        };
        log().clear();
        EXPECT_EQ(make(), nullptr);
        ASSERT_FALSE(log().empty());
        EXPECT_EQ(log().back().message, WM_NCDESTROY);
        EXPECT_FALSE(IsWindow(log().back().hwnd));
    }
}

TEST_F(WindowTest, DestructionOrderOwnedFirstThenDestroyParentsFirstAndNcDestroyChildrenFirst) {
    HWND top = make(100, 100, WS_VISIBLE);
    HWND child = make(50, 50, WS_CHILD | WS_VISIBLE, top);
    HWND grandchild = make(20, 20, WS_CHILD | WS_VISIBLE, child);
    HWND popup = make(10, 10, WS_POPUP, child); // owned by the top-level window of `child`
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetParent(grandchild), child);
    log().clear();

    ASSERT_TRUE(DestroyWindow(top));
    std::vector<Received> seen;
    for (const Received& r : log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            seen.push_back({r.hwnd, r.message, 0, 0});
    const std::vector<Received> expected{
        {popup, WM_DESTROY, 0, 0},   {popup, WM_NCDESTROY, 0, 0},    {top, WM_DESTROY, 0, 0},
        {child, WM_DESTROY, 0, 0},   {grandchild, WM_DESTROY, 0, 0}, {grandchild, WM_NCDESTROY, 0, 0},
        {child, WM_NCDESTROY, 0, 0}, {top, WM_NCDESTROY, 0, 0},
    };
    EXPECT_EQ(seen, expected);
    for (HWND h : {top, child, grandchild, popup})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, DestroyingFromItsOwnDestroyMessageHappensOnce) {
    HWND h = make();
    react() = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_DESTROY) {
            EXPECT_FALSE(DestroyWindow(hwnd));
        }
        return false;
    };
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_EQ(only(WM_NCDESTROY).size(), 1U);
}

TEST_F(WindowTest, MessagesForADestroyedWindowAreDropped) {
    HWND h = make();
    ASSERT_TRUE(PostMessage(h, WM_USER, 1, 2));
    MSG stale{h, WM_USER + 1, 0, 0, 0, {0, 0}};
    DestroyWindow(h);
    log().clear();

    EXPECT_FALSE(PostMessage(h, WM_USER, 3, 4));
    EXPECT_EQ(SendMessage(h, WM_USER, 5, 6), 0);
    EXPECT_EQ(DispatchMessage(&stale), 0);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)); // the posted one went with the window
    EXPECT_TRUE(log().empty());
    RECT rc;
    EXPECT_FALSE(GetClientRect(h, &rc));
    EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
}

TEST_F(WindowTest, CloseDestroysThroughTheDefaultProcedure) {
    HWND h = make();
    SendMessage(h, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, ChildCoordinatesAddUpToTheScreen) {
    HWND top = CreateWindow(kClass, "", WS_VISIBLE, 100, 200, 300, 300, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(top);
    HWND child = CreateWindow(kClass, "", WS_CHILD, 10, 20, 50, 50, top, nullptr, nullptr, nullptr);
    m_windows.push_back(child);

    POINT pt{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &pt));
    EXPECT_EQ(pt.x, 111);
    EXPECT_EQ(pt.y, 222);
    ASSERT_TRUE(ScreenToClient(top, &pt));
    EXPECT_EQ(pt.x, 11);
    EXPECT_EQ(pt.y, 22);
    RECT rc;
    GetWindowRect(child, &rc);
    EXPECT_EQ(rc.left, 110);
    EXPECT_EQ(rc.bottom, 270);
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_FALSE(IsChild(child, top));

    PlatformSetWindowOrigin(top, 0, 0);
    pt = POINT{0, 0};
    ClientToScreen(child, &pt);
    EXPECT_EQ(pt.x, 10);
}

TEST_F(WindowTest, VisibilityNeedsEveryParentAndShowingInvalidates) {
    HWND top = make(40, 40);
    HWND child = make(10, 10, WS_CHILD | WS_VISIBLE, top);
    EXPECT_FALSE(IsWindowVisible(child));
    RECT rc;
    EXPECT_FALSE(GetUpdateRect(top, &rc, FALSE));

    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    ASSERT_TRUE(GetUpdateRect(top, &rc, FALSE));
    EXPECT_EQ(rc.right, 40);
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(top));
}

TEST_F(WindowTest, WindowTextAndAttributes) {
    HWND h = make();
    EXPECT_TRUE(SetWindowText(h, "mimic"));
    EXPECT_EQ(GetWindowTextLength(h), 5);
    char small[4];
    EXPECT_EQ(GetWindowText(h, small, sizeof small), 3); // cut to the buffer, terminated
    EXPECT_STREQ(small, "mim");
    EXPECT_EQ(SetWindowLongPtr(h, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 42);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Proc));
}
