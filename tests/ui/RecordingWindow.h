// A window class whose procedure records every message it gets, for tests of the window layer.
#pragma once

#include <platform/Messages.h>
#include <platform/Timers.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include <platform/Geometry.h>

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CRect& r, std::ostream* os) {
    PrintTo(static_cast<const RECT&>(r), os);
}
inline void PrintTo(const CPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Received&, const Received&) = default;
};

class RecordingWindows : public ::testing::Test {
public:
    static constexpr const char* kClass = "UiTestRecording";

    // Messages in arrival order; `react` may answer a message instead of DefWindowProc.
    static std::vector<Received>& log() {
        static std::vector<Received> received;
        return received;
    }
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& react() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
        return hook;
    }

    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        log().push_back({h, m, w, l});
        LRESULT result = 0;
        if (react() && react()(h, m, w, l, result))
            return result;
        return DefWindowProc(h, m, w, l);
    }

    // Messages of one kind, in order.
    static std::vector<Received> only(UINT message) {
        std::vector<Received> out;
        for (const Received& r : log())
            if (r.message == message)
                out.push_back(r);
        return out;
    }

protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = kClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        RegisterClass(&wc); // kept across tests: a second registration fails and changes nothing
        log().clear();
        react() = nullptr;
        PlatformUseManualClock();
        drain();
    }

    void TearDown() override {
        for (HWND h : m_windows)
            if (IsWindow(h))
                DestroyWindow(h);
        react() = nullptr;
        drain();
        if (GetCapture())
            ReleaseCapture();
    }

    // Empties the queue left by an earlier test without dispatching it.
    static void drain() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_PAINT)
                ValidateRect(msg.hwnd, nullptr);
    }

    HWND make(int width = 64, int height = 48, DWORD style = WS_OVERLAPPED, HWND parent = nullptr) {
        HWND h =
            CreateWindowEx(0, kClass, "test", style, 0, 0, width, height, parent, nullptr, nullptr, nullptr);
        m_windows.push_back(h);
        return h;
    }

    std::vector<HWND> m_windows;
};
