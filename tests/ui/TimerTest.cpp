// Timers on the manual clock: expiry, coalescing, replacing, killing, procedures and thread timers.
#include "RecordingWindow.h"

using TimerTest = RecordingWindows;

namespace {

// How many WM_TIMER messages for `id` the queue gives now.
int timersNow(UINT_PTR id) {
    int n = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (msg.wParam == id)
            ++n;
    return n;
}

std::vector<std::pair<UINT_PTR, DWORD>> g_procCalls;
void CALLBACK RecordTimer(HWND, UINT, UINT_PTR id, DWORD time) {
    g_procCalls.emplace_back(id, time);
}

} // namespace

TEST_F(TimerTest, ExpiresOnItsGridAndCoalescesMissedExpiries) {
    HWND h = make();
    EXPECT_EQ(SetTimer(h, 5, 100, nullptr), 5U);
    PlatformAdvanceClock(99);
    EXPECT_EQ(timersNow(5), 0);
    EXPECT_EQ(PlatformTimeToNextTimer(), 1U);
    PlatformAdvanceClock(1);
    EXPECT_EQ(timersNow(5), 1);
    EXPECT_EQ(timersNow(5), 0);

    PlatformAdvanceClock(350); // expiries at 200, 300, 400 pending: one message
    EXPECT_EQ(timersNow(5), 1);
    EXPECT_EQ(PlatformTimeToNextTimer(), 50U); // the grid goes on at 500
    PlatformAdvanceClock(50);
    EXPECT_EQ(timersNow(5), 1);
}

TEST_F(TimerTest, PeekWithoutRemoveLeavesTheTimerDue) {
    HWND h = make();
    SetTimer(h, 1, 10, nullptr);
    PlatformAdvanceClock(10);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.hwnd, h);
    EXPECT_EQ(timersNow(1), 1);
}

TEST_F(TimerTest, SettingAgainRestartsKillingStopsAndDestroyingKillsAll) {
    HWND h = make();
    SetTimer(h, 1, 100, nullptr);
    SetTimer(h, 2, 100, nullptr);
    PlatformAdvanceClock(60);
    SetTimer(h, 1, 100, nullptr); // now due at 160
    PlatformAdvanceClock(40);
    EXPECT_EQ(timersNow(1), 0);
    EXPECT_TRUE(KillTimer(h, 2));
    EXPECT_FALSE(KillTimer(h, 2));
    PlatformAdvanceClock(60);
    EXPECT_EQ(timersNow(1), 1);

    DestroyWindow(h);
    PlatformAdvanceClock(1000);
    EXPECT_EQ(PlatformTimeToNextTimer(), INFINITE);
    EXPECT_EQ(SetTimer(h, 3, 10, nullptr), 0U);
}

TEST_F(TimerTest, ShortIntervalsAreRaisedToTheMinimum) {
    HWND h = make();
    SetTimer(h, 1, 1, nullptr);
    PlatformAdvanceClock(USER_TIMER_MINIMUM - 1);
    EXPECT_EQ(timersNow(1), 0);
    PlatformAdvanceClock(1);
    EXPECT_EQ(timersNow(1), 1);
}

TEST_F(TimerTest, DispatchCallsTheProcedureOfALiveTimerOnly) {
    g_procCalls.clear();
    HWND h = make();
    SetTimer(h, 4, 20, &RecordTimer);
    const UINT_PTR thread = SetTimer(nullptr, 999, 30, &RecordTimer);
    EXPECT_NE(thread, 0U);
    PlatformAdvanceClock(30);
    const DWORD now = GetTickCount();
    EXPECT_EQ(PlatformDispatchPending(), 2);
    EXPECT_EQ(g_procCalls, (std::vector<std::pair<UINT_PTR, DWORD>>{{4, now}, {thread, now}}));
    EXPECT_TRUE(only(WM_TIMER).empty()); // the procedure replaces the window procedure
    KillTimer(nullptr, thread);

    // A WM_TIMER posted with some address in lParam calls nothing.
    g_procCalls.clear();
    MSG forged{h, WM_TIMER, 77, reinterpret_cast<LPARAM>(&RecordTimer), 0, {0, 0}};
    EXPECT_EQ(DispatchMessage(&forged), 0);
    EXPECT_TRUE(g_procCalls.empty());
}

TEST_F(TimerTest, ManualClockMovesOnlyByHandAndSleepAdvancesIt) {
    const DWORD start = GetTickCount();
    EXPECT_TRUE(PlatformIsManualClock());
    EXPECT_EQ(GetTickCount(), start);
    Sleep(1500);
    EXPECT_EQ(GetTickCount(), start + 1500);
    PlatformUseRealClock();
    EXPECT_FALSE(PlatformAdvanceClock(10));
    EXPECT_GE(GetTickCount(), start + 1500); // never back
    PlatformUseManualClock();
}
