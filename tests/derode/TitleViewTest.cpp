// The title view: its state, its rectangle from title and link, and what it draws.
#include "ViewWindow.h"

#include "ParmTitleView.h"
#include "ViewAccess.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

CSize TextExtent(CWnd* pWnd, const CString& csText) {
    CClientDC dc(pWnd);
    return dc.GetTextExtent(csText);
}

} // namespace

TEST(TitleView, ConstructionDiffersFromANormalView) {
    const CParmTitleView untitled(CPoint(100, 50), "", 0);
    EXPECT_EQ(untitled.Kind(), 2);
    EXPECT_EQ(untitled.m_nOffsetX, 65526); // -10
    EXPECT_EQ(untitled.m_nOffsetY, 65511); // -25
    for (const BYTE by : ViewAccess::byParId(untitled))
        EXPECT_EQ(by, 255);
    EXPECT_EQ(untitled.Cell(), nullptr);
    EXPECT_EQ(untitled.m_nFlags, 0x100u);
    EXPECT_EQ(untitled.m_ptOrigin, CPoint(100, 50));
    EXPECT_EQ(untitled.m_rect, CRect(100, 50, 101, 51));
    EXPECT_EQ(ViewAccess::sizeLinkGap(untitled), CSize(11, 0));
    EXPECT_EQ(ViewAccess::ptText(untitled), CPoint(0, 0));
    EXPECT_EQ(ViewAccess::ptLinkOffset(untitled), CPoint(11, 21));
    EXPECT_EQ(ViewAccess::nMimicRef(untitled), 0);
    EXPECT_TRUE(ViewAccess::csMimicRef(untitled).IsEmpty());
    EXPECT_EQ(untitled.GetTitle(), "");

    const CParmTitleView titled(CPoint(0, 0), "Cold room", 7);
    EXPECT_EQ(ViewAccess::ptLinkOffset(titled), CPoint(11, 32));
    EXPECT_EQ(titled.GetTitle(), "Cold room");
}

TEST(TitleView, TitleAndLinkAreKeptAndMarkTheViewChanged) {
    CParmTitleView view(CPoint(10, 10), "", 0);
    view.m_bChanged = 0;
    EXPECT_EQ(view.SetTitle("Freezer"), 1);
    EXPECT_EQ(view.GetTitle(), "Freezer");
    EXPECT_EQ(view.m_bChanged, 1);

    view.m_bChanged = 0;
    view.SetMimicRef(12, "Plant2");
    EXPECT_EQ(view.m_bChanged, 1);
    CString csMimic = "unchanged?";
    EXPECT_EQ(view.GetMimicRef(csMimic), 12);
    EXPECT_EQ(csMimic, "Plant2");
    view.SetMimicRef(0, "Kept");
    EXPECT_EQ(view.GetMimicRef(csMimic), 0);
    EXPECT_EQ(csMimic, "Kept");

    // A title view registers no tool.
    ViewWindow window;
    const int nTools = window.tip()->GetToolCount();
    EXPECT_EQ(view.AddToolTip(window.wnd(), window.tip(), 4, nullptr), 1);
    EXPECT_EQ(window.tip()->GetToolCount(), nTools);
    EXPECT_EQ(ViewAccess::nToolId(view), 0xFFFFFFFFu);
}

TEST(TitleView, RecalcSizePlacesTitleAndLinkAboveAndLeftOfTheOrigin) {
    ViewWindow window;
    const CSize szText = TextExtent(window.wnd(), "Cold room");
    ASSERT_GT(szText.cx, 0);
    ASSERT_GT(szText.cy, 0);
    struct Case {
        CPoint ptOrigin;
        const char* szTitle;
        WORD nRef;
        CRect rcExpected;
        CPoint ptLinkOffset;
    };
    const Case cases[] = {
        {{100, 50}, "", 0, CRect(99, 49, 100, 50), {11, 21}},
        {{100, 50}, "Cold room", 0, CRect(100, 48 - szText.cy, 100 + szText.cx, 48), {11, 32}},
        {{100, 50}, "", 3, CRect(87, 50, 98, 61), {13, 21}},
        {{100, 50}, "Cold room", 3, CRect(89, 48 - szText.cy, 100 + szText.cx, 48), {11, 35}},
        {{0, 0}, "", 0, CRect(-1, -1, 0, 0), {11, 21}},
        {{65535, 65535}, "", 9, CRect(65522, 65535, 65533, 65546), {13, 21}},
        // Coordinates wrap at the ends of the integer range instead of overflowing.
        {{INT_MIN, INT_MIN}, "", 0, CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), {11, 21}},
        {{INT_MIN + 5, INT_MAX}, "", 1, CRect(INT_MAX - 7, INT_MAX, INT_MIN + 3, INT_MIN + 10), {13, 21}},
    };
    for (const Case& c : cases) {
        CParmTitleView view(c.ptOrigin, c.szTitle, 0);
        view.SetMimicRef(c.nRef, "Other");
        view.m_bChanged = 0;
        view.RecalcSize(window.wnd());
        EXPECT_EQ(view.m_rect, c.rcExpected)
            << c.ptOrigin.x << "," << c.ptOrigin.y << " '" << c.szTitle << "' " << c.nRef;
        EXPECT_EQ(ViewAccess::ptLinkOffset(view), c.ptLinkOffset);
        EXPECT_EQ(view.m_bChanged, 1);
        if (*c.szTitle) {
            EXPECT_EQ(ViewAccess::ptText(view), CPoint(c.ptOrigin.x, 48 - szText.cy));
        }
        // The same content again leaves the view as it is.
        view.m_bChanged = 0;
        view.RecalcSize(window.wnd());
        EXPECT_EQ(view.m_bChanged, 0);
    }
}

TEST(TitleView, DrawsTheTitleAtItsPlace) {
    ViewWindow window;
    CParmTitleView view(CPoint(60, 80), "Cold room", 0);
    view.RecalcSize(window.wnd());
    view.m_bChanged = 0;
    EXPECT_EQ(view.DrawView(window.dc()), 1);
    EXPECT_EQ(view.m_bChanged, 1);
    EXPECT_GT(window.Inked(view.m_rect), 0);
    // Nothing outside the title's rectangle, which ends 2 units above the origin.
    EXPECT_EQ(view.m_rect.bottom, 78);
    CRect rcAll(0, 0, ViewWindow::nWidth, ViewWindow::nHeight);
    EXPECT_EQ(window.Inked(rcAll) - window.Inked(view.m_rect), 0);
    // Black ink of the default text colour.
    bool bBlack = false;
    for (int y = view.m_rect.top; y < view.m_rect.bottom; ++y)
        for (int x = view.m_rect.left; x < view.m_rect.right; ++x)
            bBlack = bBlack || window.At(x, y) == RGB(0, 0, 0);
    EXPECT_TRUE(bBlack);

    EXPECT_EQ(view.DrawView(nullptr), 1);
}

TEST(TitleView, DrawsTheLinkSymbolAtTheOriginMinusTheLinkOffset) {
    EnsureViewSymbols();
    ViewWindow window;
    struct Case {
        const char* szTitle;
        CPoint ptSymbol;
    };
    for (const Case& c : {Case{"", CPoint(87, 29)}, Case{"Cold room", CPoint(89, 15)}}) {
        window.Clear();
        CParmTitleView view(CPoint(100, 50), c.szTitle, 0);
        view.SetMimicRef(7, "Other");
        view.RecalcSize(window.wnd());
        view.DrawView(window.dc());
        if (!*c.szTitle) {
            EXPECT_TRUE(HasSymbolAt(window, "ShortCut", 0, c.ptSymbol));
            EXPECT_EQ(window.Inked(CRect(0, 0, 87, ViewWindow::nHeight)), 0);
            EXPECT_EQ(window.Inked(CRect(119, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
        } else {
            // The symbol lies under the title text's rectangle in part; its left and top edges tell.
            EXPECT_EQ(window.Inked(CRect(0, 0, 89, ViewWindow::nHeight)), 0);
            EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, 15)), 0);
            EXPECT_GT(window.Inked(CRect(89, 15, 121, 47)), 0);
        }
    }

    // Reference 0 removes the link: nothing is drawn without a title.
    window.Clear();
    CParmTitleView unlinked(CPoint(100, 50), "", 0);
    unlinked.SetMimicRef(7, "Other");
    unlinked.SetMimicRef(0, "Other");
    unlinked.RecalcSize(window.wnd());
    unlinked.DrawView(window.dc());
    EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
    EXPECT_EQ(unlinked.m_rect, CRect(99, 49, 100, 50));
}

TEST(TitleView, ASelectedTitleViewIsTinted) {
    ViewWindow window;
    const COLORREF crTint = RGB(0xCD, 0xCD, 0xFF); // 0xFFCDCD
    CParmTitleView untitled(CPoint(100, 50), "", 0);
    untitled.RecalcSize(window.wnd());
    untitled.m_nFlags |= 0x20;
    untitled.DrawView(window.dc());
    EXPECT_EQ(window.At(99, 49), crTint);
    EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 1);

    // The text goes over the tint on a transparent background, as the chain draws it.
    window.Clear();
    window.dc()->SetBkMode(TRANSPARENT);
    CParmTitleView titled(CPoint(60, 80), "Cold room", 0);
    titled.RecalcSize(window.wnd());
    titled.m_nFlags |= 0x20;
    titled.DrawView(window.dc());
    int nTinted = 0;
    for (int y = titled.m_rect.top; y < titled.m_rect.bottom; ++y)
        for (int x = titled.m_rect.left; x < titled.m_rect.right; ++x)
            nTinted += window.At(x, y) == crTint;
    EXPECT_GT(nTinted, titled.m_rect.Width() * titled.m_rect.Height() / 2);
    CRect rcAll(0, 0, ViewWindow::nWidth, ViewWindow::nHeight);
    EXPECT_EQ(window.Inked(rcAll), window.Inked(titled.m_rect));
}
