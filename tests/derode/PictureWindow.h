// A window of the layer that the picture tests draw on. On the palette display its surface holds
// system-palette indices, which a test reads directly to see that no colour was matched.
#pragma once

#include <platform/DC.h>
#include <platform/Window.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <memory>

class PictureWindow {
public:
    static constexpr int nSize = 160;
    static constexpr COLORREF crPaper = RGB(255, 255, 255);

    PictureWindow() {
        static const bool bRegistered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ::DefWindowProc;
            wc.lpszClassName = "DerOdePictureTest";
            return AfxRegisterClass(&wc) != 0;
        }();
        EXPECT_TRUE(bRegistered);
        EXPECT_TRUE(m_wnd.CreateEx(0, "DerOdePictureTest", "picture", WS_POPUP, 0, 0, nSize, nSize, nullptr,
                                   nullptr));
        m_pDC = std::make_unique<CClientDC>(&m_wnd);
        m_pDC->FillSolidRect(0, 0, nSize, nSize, crPaper);
    }
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    CWnd* wnd() { return &m_wnd; }
    CDC* dc() { return m_pDC.get(); }
    COLORREF At(int x, int y) const { return m_pDC->GetPixel(x, y); }
    // The surface's byte at (x, y): a system-palette index on the palette display.
    BYTE IndexAt(int x, int y) const {
        PLATFORM_WINDOW_SURFACE s{};
        EXPECT_TRUE(PlatformGetWindowSurface(m_wnd.m_hWnd, &s));
        EXPECT_EQ(s.bitsPerPixel, 8);
        return static_cast<const BYTE*>(s.pixels)[y * s.stride + x];
    }

private:
    CWnd m_wnd;
    std::unique_ptr<CClientDC> m_pDC;
};
