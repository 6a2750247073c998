// A host's mimic window for the tests of the controller chain: a real top-level window of the layer,
// keys for the chain, a look at the chain's insides, and the shared state put back after each test.
#pragma once

#include <DerOde.h>

#include "RecordFields.h"

#include <platform/Messages.h>
#include <platform/Timers.h>
#include <platform/ToolTip.h>
#include <platform/Window.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

// The chain's links and identities, read through the members' own class.
class ChainReader : public CDerOdeect {
public:
    ChainReader() = delete;
    static CDerOdeect* Next(const CDerOdeect& element) { return element.*(&ChainReader::m_pNext); }
    static CString Name(const CDerOdeect& element) { return element.*(&ChainReader::m_csName); }
    static CString SysAdr(const CDerOdeect& element) { return element.*(&ChainReader::m_csSysAdr); }
    static int FirstUpdate(const CDerOdeect& element) { return element.*(&ChainReader::m_bFirstUpdate); }
    static int Length(const CDerOdeect& head) {
        int n = 0;
        for (const CDerOdeect* p = &head; p; p = Next(*p))
            ++n;
        return n;
    }
};

inline APPLKEY Key(const char* pszSysAdr, const char* pszName, const char* pszMimic = "Page1",
                   WORD nPosX = 10, WORD nPosY = 10) {
    APPLKEY key{};
    SetField(key.szSysAdr, pszSysAdr);
    SetField(key.szName, pszName);
    SetField(key.szMimic, pszMimic);
    key.nPosX = nPosX;
    key.nPosY = nPosY;
    return key;
}

// Key number n of a long chain: addresses "000:001", "000:002", ... with one type name.
inline APPLKEY NumberedKey(int n) {
    char szSysAdr[16];
    std::snprintf(szSysAdr, sizeof szSysAdr, "%03d:%03d", (n / 1000) % 1000, n % 1000);
    return Key(szSysAdr, "CaseCtl-2");
}

inline MSG MouseMessage(HWND hWnd, UINT message, int x, int y) {
    return MSG{hWnd, message, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)), 0, {0, 0}};
}

// A window's procedure replaced for the object's lifetime; the one it replaced is there to call on.
class WindowSubclass {
public:
    WindowSubclass(HWND hWnd, WNDPROC pfnProc)
        : m_hWnd(hWnd), m_pfnPrevious(reinterpret_cast<WNDPROC>(
                            SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProc)))) {}
    ~WindowSubclass() {
        if (IsWindow(m_hWnd))
            SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
    }
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    LRESULT CallPrevious(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) const {
        return CallWindowProc(m_pfnPrevious, hWnd, message, wParam, lParam);
    }

private:
    HWND m_hWnd;
    WNDPROC m_pfnPrevious;
};

// Counts the messages a tooltip control gets, by subclassing its window for the counter's lifetime.
class ControlMessageCounter {
public:
    explicit ControlMessageCounter(CToolTipCtrl* pControl) : m_subclass(pControl->GetSafeHwnd(), &Proc) {
        s_pActive = this;
    }
    ~ControlMessageCounter() { s_pActive = nullptr; }
    ControlMessageCounter(const ControlMessageCounter&) = delete;
    ControlMessageCounter& operator=(const ControlMessageCounter&) = delete;

    int relayed = 0;      // TTM_RELAYEVENT
    int activated = 0;    // TTM_ACTIVATE with TRUE
    int deactivated = 0;  // TTM_ACTIVATE with FALSE
    UINT lastRelayed = 0; // the message carried by the last TTM_RELAYEVENT

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        ControlMessageCounter* pSelf = s_pActive;
        if (message == TTM_RELAYEVENT) {
            ++pSelf->relayed;
            pSelf->lastRelayed = reinterpret_cast<const MSG*>(lParam)->message;
        } else if (message == TTM_ACTIVATE) {
            ++(wParam ? pSelf->activated : pSelf->deactivated);
        }
        return pSelf->m_subclass.CallPrevious(hWnd, message, wParam, lParam);
    }

    static inline ControlMessageCounter* s_pActive = nullptr;
    WindowSubclass m_subclass;
};

class MimicWindowTest : public ::testing::Test {
public:
    static constexpr const char* kClass = "DerOdeMimicTest";
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

protected:
    void SetUp() override {
        static const bool bRegistered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ::DefWindowProc;
            wc.lpszClassName = kClass;
            return AfxRegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(bRegistered);
        ASSERT_TRUE(wnd.CreateEx(0, kClass, "mimic", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
        PlatformUseManualClock();
        ASSERT_EQ(CDerOdeect::m_pToolTip, nullptr) << "a test before this one left the shared control";
    }

    void TearDown() override {
        // A control that still holds tools outlives the last controller object; it is the host's then.
        delete CDerOdeect::m_pToolTip;
        CDerOdeect::m_pToolTip = nullptr;
        CDerOdeect::m_iToolTipCount = 0;
        if (wnd.GetSafeHwnd())
            wnd.DestroyWindow();
        PlatformDispatchPending();
        PlatformUseRealClock();
    }

    CToolTipCtrl* Tip() const { return CDerOdeect::m_pToolTip; }

    CWnd wnd;
};
