// A real window of the layer with a tooltip control on it, for the tests of views and parameter
// views: what the views draw is read back from the window's pixels, what they register from the
// control. Also symbols of one colour each, registered in the module's symbol list under names of
// their own, so that a test knows exactly which pixels a symbol gives.
#pragma once

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/GdiObjects.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>
#include <platform/ToolTip.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

inline constexpr COLORREF crPaper = RGB(255, 255, 255);

// Pixels of rc on the context that are not crPaper.
inline int InkedPixels(CDC* pDC, const CRect& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += pDC->GetPixel(x, y) != crPaper;
    return n;
}

// Every pixel of rc on the context has cr.
inline bool AllPixelsAre(CDC* pDC, const CRect& rc, COLORREF cr) {
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (pDC->GetPixel(x, y) != cr)
                return false;
    return true;
}

class ViewWindow {
public:
    static constexpr int nWidth = 240;
    static constexpr int nHeight = 200;

    ViewWindow() {
        static const bool bRegistered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ::DefWindowProc;
            wc.lpszClassName = "DerOdeViewTest";
            return AfxRegisterClass(&wc) != 0;
        }();
        EXPECT_TRUE(bRegistered);
        EXPECT_TRUE(
            m_wnd.CreateEx(0, "DerOdeViewTest", "views", WS_POPUP, 0, 0, nWidth, nHeight, nullptr, nullptr));
        EXPECT_TRUE(m_toolTip.Create(&m_wnd, 0));
        m_pDC = std::make_unique<CClientDC>(&m_wnd);
        Clear();
    }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    CWnd* wnd() { return &m_wnd; }
    CToolTipCtrl* tip() { return &m_toolTip; }
    CDC* dc() { return m_pDC.get(); }

    void Clear(COLORREF cr = crPaper) { m_pDC->FillSolidRect(0, 0, nWidth, nHeight, cr); }
    COLORREF At(int x, int y) const { return m_pDC->GetPixel(x, y); }
    int Inked(const CRect& rc) const { return InkedPixels(m_pDC.get(), rc); }
    bool AllOf(const CRect& rc, COLORREF cr) const { return AllPixelsAre(m_pDC.get(), rc, cr); }

    // The rectangle of tool nId, or an empty one for an unknown tool.
    CRect ToolRect(UINT nId) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = m_wnd.m_hWnd;
        ti.uId = nId;
        if (!m_toolTip.SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)))
            return CRect();
        return CRect(ti.rect);
    }
    CString ToolText(UINT nId) {
        CString cs;
        m_toolTip.GetText(cs, &m_wnd, nId);
        return cs;
    }

private:
    CWnd m_wnd;
    CToolTipCtrl m_toolTip;
    std::unique_ptr<CClientDC> m_pDC;
};

// Symbols of one colour each, 32 by 32 and drawn as 16 by 16 from the same icon, under names no other
// test uses. The module's list keeps a symbol for the rest of the process, so they are registered once.
struct SolidSymbol {
    const char* szName;
    COLORREF cr;
};
// Colours of the 16-colour palette, which image lists of the platform's default depth keep exactly.
inline constexpr SolidSymbol aSolidSymbols[] = {{"vwred", RGB(255, 0, 0)},
                                                {"vwgreen", RGB(0, 128, 0)},
                                                {"vwblue", RGB(0, 0, 255)},
                                                {"vwyellow", RGB(255, 255, 0)}};

inline HICON MakeSolidIcon(int nSize, COLORREF cr) {
    CDC dcScreen;
    EXPECT_TRUE(dcScreen.CreateCompatibleDC(nullptr));
    CBitmap bmColour;
    CClientDC dcDisplay(nullptr);
    EXPECT_TRUE(bmColour.CreateCompatibleBitmap(&dcDisplay, nSize, nSize));
    CBitmap* pOld = dcScreen.SelectObject(&bmColour);
    dcScreen.FillSolidRect(0, 0, nSize, nSize, cr);
    dcScreen.SelectObject(pOld);
    const std::vector<BYTE> abyMask(static_cast<std::size_t>(nSize * nSize / 8), 0); // all opaque
    CBitmap bmMask;
    EXPECT_TRUE(bmMask.CreateBitmap(nSize, nSize, 1, 1, abyMask.data()));
    ICONINFO ii{TRUE, 0, 0, bmMask, bmColour};
    return CreateIconIndirect(&ii);
}

// Makes sure the module's symbol list has a directory and the solid symbols, and that "InitWait" and
// "ShortCut" are loaded (from wherever the list finds them).
inline void EnsureViewSymbols() {
    static const bool bDone = [] {
        if (g_silSymbols.GetSymbolPath().IsEmpty()) {
            const auto dir = std::filesystem::path(DERODE_BINARY_DIR) / "view-test-symbols";
            std::filesystem::create_directories(dir);
            g_silSymbols.Create((dir.string() + "/").c_str());
        }
        for (const SolidSymbol& symbol : aSolidSymbols) {
            const HICON hIcon = MakeSolidIcon(32, symbol.cr);
            EXPECT_EQ(g_silSymbols.ReadImage(symbol.szName, hIcon), 1);
            DestroyIcon(hIcon);
        }
        g_silSymbols.ReadImage("InitWait");
        g_silSymbols.ReadImage("ShortCut");
        return true;
    }();
    (void)bDone;
}

// What the symbol list draws for a symbol at (0, 0) of a size-by-size area, as the pixels a view
// must leave where it draws that symbol.
inline std::vector<COLORREF> SymbolPixels(const char* szName, int bSmall) {
    const int nSize = bSmall ? 16 : 32;
    ViewWindow reference;
    EXPECT_EQ(g_silSymbols.Draw(reference.dc(), szName, CPoint(0, 0), ILD_TRANSPARENT, bSmall), 1) << szName;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
            pixels.push_back(reference.At(x, y));
    EXPECT_GT(reference.Inked(CRect(0, 0, nSize, nSize)), 0) << szName << " draws nothing";
    return pixels;
}

// The symbol drawn with its top-left at pt on the window.
inline bool HasSymbolAt(const ViewWindow& window, const char* szName, int bSmall, CPoint pt) {
    const int nSize = bSmall ? 16 : 32;
    const std::vector<COLORREF> expected = SymbolPixels(szName, bSmall);
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
            if (window.At(pt.x + x, pt.y + y) != expected[static_cast<std::size_t>(y * nSize + x)])
                return false;
    return true;
}
