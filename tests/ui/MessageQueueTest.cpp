// The queue: order and priorities, sending and posting, filters, the empty queue, keys and capture.
#include "RecordingWindow.h"

using MessageQueueTest = RecordingWindows;

TEST_F(MessageQueueTest, SendCallsAtOncePostWaitsForTheQueueInOrder) {
    HWND h = make();
    log().clear();
    PostMessage(h, WM_USER + 1, 1, 0);
    PostMessage(h, WM_USER + 2, 2, 0);
    react() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& result) {
        result = m == WM_USER + 3 ? 33 : 0;
        return m == WM_USER + 3;
    };
    EXPECT_EQ(SendMessage(h, WM_USER + 3, 3, 0), 33);
    ASSERT_EQ(log().size(), 1U);

    MSG msg;
    for (WPARAM expected : {1, 2}) {
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
        EXPECT_EQ(msg.wParam, expected);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(log()[1].message, WM_USER + 1U);
    EXPECT_EQ(log()[2].message, WM_USER + 2U);
}

TEST_F(MessageQueueTest, RetrievalOrderIsPostedInputQuitPaintTimer) {
    HWND h = make(32, 32, WS_VISIBLE);
    drain();
    SetTimer(h, 7, 100, nullptr);
    PlatformAdvanceClock(100);
    InvalidateRect(h, nullptr, FALSE);
    PostQuitMessage(3);
    PlatformPostMouse(h, WM_MOUSEMOVE, 0, 5, 6);
    PostMessage(h, WM_USER, 0, 0);

    MSG msg;
    std::vector<UINT> order;
    BOOL got;
    while ((got = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) != FALSE) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 3U);
        }
        if (msg.message == WM_PAINT)
            ValidateRect(h, nullptr);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueueTest, GetMessageReturnsZeroForQuitAndMinusOneOnAnEmptyManualQueue) {
    PostQuitMessage(9);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 9U);
    // Nothing queued, nothing due, and the manual clock stands still: the wait could never end.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
    EXPECT_EQ(GetMessage(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
}

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    HWND a = make();
    HWND b = make();
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(b, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(nullptr, WM_APP, 3, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)); // thread messages only
    EXPECT_EQ(msg.message, WM_APP);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, TranslateMessageQueuesTheCharacterNext) {
    HWND h = make();
    PlatformPostKey(h, WM_KEYDOWN, 'A');
    PostMessage(h, WM_USER, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    ASSERT_EQ(msg.message, WM_USER); // posted messages come before input
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    ASSERT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
    EXPECT_LT(GetKeyState('A'), 0);
    EXPECT_TRUE(TranslateMessage(&msg));
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));

    PlatformPostKey(h, WM_KEYUP, 'A');
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.lParam & (LPARAM{3} << 30), LPARAM{3} << 30);
    EXPECT_EQ(GetKeyState('A'), 0);
}

TEST_F(MessageQueueTest, MessagesCarryTheTimeTheyWerePosted) {
    HWND h = make();
    const DWORD start = GetTickCount();
    PostMessage(h, WM_USER, 0, 0);
    PlatformAdvanceClock(250);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.time, start);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), start);
}

TEST_F(MessageQueueTest, CaptureChangesAreToldToTheLoserAndRedirectMouseInput) {
    HWND a = CreateWindow(kClass, "", WS_VISIBLE, 100, 100, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindow(kClass, "", WS_VISIBLE, 300, 100, 50, 50, nullptr, nullptr, nullptr, nullptr);
    m_windows = {a, b};
    drain();
    log().clear();

    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    ASSERT_EQ(only(WM_CAPTURECHANGED).size(), 1U);
    EXPECT_EQ(only(WM_CAPTURECHANGED)[0].hwnd, a);
    EXPECT_EQ(only(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(GetCapture(), b);

    // Input over `a` goes to `b`, in b's client coordinates.
    PlatformPostMouse(a, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 10, 20);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_EQ(GET_X_LPARAM(msg.lParam), 10 + 100 - 300);
    EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 20);
    EXPECT_EQ(msg.wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(msg.pt.x, 110);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);

    log().clear();
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(only(WM_CAPTURECHANGED).size(), 1U);
    EXPECT_EQ(only(WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    SetCapture(a);
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(PlatformPostMouse(b, WM_KEYDOWN, 0, 0, 0));
}

TEST_F(MessageQueueTest, DispatchPendingRunsEverythingThatIsThere) {
    HWND h = make(16, 16, WS_VISIBLE);
    PostMessage(h, WM_USER, 0, 0);
    PlatformPostMouse(h, WM_MOUSEMOVE, 0, 1, 1);
    EXPECT_EQ(PlatformDispatchPending(), 3); // the two and the paint of the new visible window
    EXPECT_EQ(PlatformDispatchPending(), 0);
    PostQuitMessage(0);
    EXPECT_EQ(PlatformDispatchPending(), 0);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0); // the quit request was kept
}

namespace {

HWND g_waitTarget = nullptr;
DWORD g_waitTimeout = 0;

// A host's wait: it brings one mouse move.
void injectOnWait(DWORD timeout) {
    g_waitTimeout = timeout;
    PlatformPostMouse(g_waitTarget, WM_MOUSEMOVE, 0, 3, 4);
}

} // namespace

TEST_F(MessageQueueTest, RealTimeGetMessageWaitsForATimerOrTheHostsWait) {
    HWND h = make();
    PlatformUseRealClock();
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1); // nothing could ever come

    SetTimer(h, 1, 20, nullptr);
    const DWORD start = GetTickCount();
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(GetTickCount() - start, 20U);
    KillTimer(h, 1);

    g_waitTarget = h;
    PlatformSetMessageWait(&injectOnWait);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    PlatformSetMessageWait(nullptr);
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(msg.hwnd, h);
    EXPECT_EQ(g_waitTimeout, INFINITE);
    PlatformUseManualClock();
}
