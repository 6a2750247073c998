// Timers and the clock they run on.
//
// The clock runs in real time (milliseconds of a monotonic clock) until a test switches it to the
// manual clock, which stands still until PlatformAdvanceClock moves it. A timer with interval T set at
// time t0 expires at t0 + T, t0 + 2T, ...; while one or more expiries are pending, the queue gives one
// WM_TIMER (wParam: the id, lParam: the timer procedure), after which the next expiry still to come is
// awaited. Nothing runs by itself: timers only produce messages when the queue is read.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Intervals are kept within USER_TIMER_MINIMUM ... USER_TIMER_MAXIMUM. With a window, an existing timer
// of the same id is replaced and the result is the id (1 for id 0); without a window (hWnd NULL) a
// new timer id is made and returned, and nIDEvent is ignored. 0 for an invalid window.
PLATFORM_API UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
PLATFORM_API BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// Milliseconds of the clock; wraps after 49.7 days like the platform's.
PLATFORM_API DWORD GetTickCount();
PLATFORM_API void Sleep(DWORD dwMilliseconds);

// The double-click time, from which tooltip delays derive.
PLATFORM_API UINT GetDoubleClickTime();

// ---- Host extras -------------------------------------------------------------------------------------
// Stops the clock where it stands; from then on only PlatformAdvanceClock moves it, and Sleep advances it
// instead of waiting.
PLATFORM_API void PlatformUseManualClock();
// Lets the clock run in real time again, from where it stands (it never goes back).
PLATFORM_API void PlatformUseRealClock();
PLATFORM_API BOOL PlatformIsManualClock();
// Moves the manual clock forward; FALSE (nothing moved) while the clock runs in real time.
PLATFORM_API BOOL PlatformAdvanceClock(DWORD dwMilliseconds);
// Milliseconds until the next timer expiry, 0 when one is due, INFINITE (0xFFFFFFFF) without timers.
PLATFORM_API DWORD PlatformTimeToNextTimer();
