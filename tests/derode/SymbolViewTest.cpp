// The symbol view: descriptions, the choice of a symbol by the value, its size, the test sequence and
// the pixels it leaves.
#include "ViewWindow.h"

#include "SymbolView.h"
#include "ViewAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct Entry {
    const char* szName;
    float fFrom, fTo;
};

DERODEECT SymbolDescription(BYTE byViewNo, std::initializer_list<Entry> entries) {
    DERODEECT obj;
    InitDerOde(obj);
    obj.byViewNo = byViewNo;
    obj.byKind = 0;
    obj.byParId1 = 3;
    obj.byParId2 = 4;
    obj.byParId3 = 5;
    obj.byParType = 249;
    int i = 0;
    for (const Entry& e : entries) {
        std::strncpy(obj.aSymbols[i].szSymbol, e.szName, sizeof obj.aSymbols[i].szSymbol);
        obj.aSymbols[i].fFrom = e.fFrom;
        obj.aSymbols[i].fTo = e.fTo;
        ++i;
    }
    return obj;
}

COLORREF Colour(const char* szName) {
    for (const SolidSymbol& symbol : aSolidSymbols)
        if (std::strcmp(symbol.szName, szName) == 0)
            return symbol.cr;
    return crPaper;
}

const float fNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

class SymbolView : public ::testing::Test {
protected:
    void SetUp() override { EnsureViewSymbols(); }
    ViewWindow m_window;
};

TEST_F(SymbolView, TheFirstEntryWhoseRangeHoldsTheValueIsDrawnAtTheCorner) {
    struct Case {
        std::initializer_list<Entry> entries;
        float fValue;
        UINT nFlags;
        const char* szDrawn; // null: no symbol
        const char* szWhat;
    };
    const Case cases[] = {
        {{{"vwred", 0, 0}, {"vwgreen", 1, 1}}, 0.0f, 0x100, "vwred", "[0, 0]"},
        {{{"vwred", 0, 0}, {"vwgreen", 1, 1}}, 1.0f, 0x100, "vwgreen", "[1, 1]"},
        {{{"vwred", 0, 0}, {"vwgreen", 1, 1}}, 0.5f, 0x100, nullptr, "between the ranges"},
        {{{"vwred", 0, 10}, {"vwgreen", 5, 6}}, 5.0f, 0x100, "vwred", "overlap: the lower index"},
        {{{"", 0, 0}, {"vwgreen", 0, 1}}, 0.0f, 0x100, nullptr, "an empty entry is chosen and draws nothing"},
        {{{"vwred", 2, 3}, {"vwblue", fNaN, 9}}, 9.0f, 0x100, "vwblue", "a bound that does not compare"},
        {{{"vwred", 2, 3}, {"vwblue", 4, 9}}, fNaN, 0x100, "vwred", "a value that does not compare"},
        {{{"vwred", 0, 0}}, 0.0f, 0x000, "vwred", "large"},
        {{{"vwred", 0, 0}}, 0.0f, 0x102, nullptr, "waiting"},
        {{{"vwred", 0, 0}}, 0.0f, 0x108, nullptr, "invalid"},
        {{{"vwred", 0, 0}}, 0.0f, 0x300, nullptr, "out of range"},
        {{{"vwred", -1e9f, 1e9f}}, -1e8f, 0x100, nullptr, "no value yet"},
    };
    for (const Case& c : cases) {
        m_window.Clear();
        float fCell = 0.0f;
        CSymbolView view(30, 40, &fCell);
        DERODEECT obj = SymbolDescription(1, c.entries);
        ASSERT_EQ(view.SetViewData(obj), 1) << c.szWhat;
        view.m_nFlags = c.nFlags;
        view.RecalcSize(m_window.wnd());
        fCell = c.fValue;
        EXPECT_EQ(view.DrawView(m_window.dc()), 1);
        const int nSize = (c.nFlags & 0x100) ? 16 : 32;
        EXPECT_EQ(view.m_rect, CRect(30, 40, 30 + nSize, 40 + nSize)) << c.szWhat;
        if (c.szDrawn) {
            EXPECT_TRUE(m_window.AllOf(view.m_rect, Colour(c.szDrawn))) << c.szWhat;
        }
        const int nInkedAround = m_window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)) -
                                 m_window.Inked(view.m_rect);
        if (c.nFlags & 0x8) {
            EXPECT_GT(m_window.Inked(view.m_rect), 0) << c.szWhat; // the cross instead
        } else if (!c.szDrawn) {
            EXPECT_EQ(m_window.Inked(view.m_rect), 0) << c.szWhat;
        }
        EXPECT_LE(nInkedAround, 2 * nSize) << c.szWhat; // at most the wide cross's edge
    }
}

TEST_F(SymbolView, WithoutAValueCellNoSymbolIsChosen) {
    CSymbolView view(30, 40, nullptr);
    DERODEECT obj = SymbolDescription(1, {{"vwred", -1e9f, 1e9f}});
    ASSERT_EQ(view.SetViewData(obj), 1);
    view.RecalcSize(m_window.wnd());
    view.DrawView(m_window.dc());
    EXPECT_EQ(ViewAccess::nCurSymbol(view), -1);
    EXPECT_EQ(m_window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
}

TEST_F(SymbolView, TheTestSequenceRunsThroughTheLeadingNamedEntries) {
    float fCell = 0.0f;
    CSymbolView view(10, 10, &fCell);
    DERODEECT obj = SymbolDescription(1, {{"vwred", 0, 0}, {"vwgreen", 1, 1}, {"", 2, 2}, {"vwblue", 3, 3}});
    ASSERT_EQ(view.SetViewData(obj), 1);
    view.RecalcSize(m_window.wnd());
    const int expected[] = {0, 1, -1, 0, 1, -1, 0};
    const char* drawn[] = {"vwred", "vwgreen", nullptr};
    for (const int nExpected : expected) {
        EXPECT_EQ(view.NextTestState(nullptr, nullptr), CRect(10, 10, 26, 26));
        EXPECT_EQ(ViewAccess::nCurSymbol(view), nExpected);
        EXPECT_EQ(fCell, 0.0f);
        EXPECT_EQ(ViewAccess::bTestMode(view), 1);
        fCell = 2.0f; // the live value does not count in test mode
        m_window.Clear();
        view.DrawView(m_window.dc());
        EXPECT_EQ(ViewAccess::nCurSymbol(view), nExpected);
        const char* szDrawn = drawn[nExpected < 0 ? 2 : nExpected];
        if (szDrawn) {
            EXPECT_TRUE(m_window.AllOf(view.m_rect, Colour(szDrawn)));
        } else {
            EXPECT_EQ(m_window.Inked(view.m_rect), 0);
        }
    }

    // All eight named: after the eighth, none.
    CSymbolView full(0, 0, &fCell);
    DERODEECT all = SymbolDescription(1, {{"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0},
                                          {"vwred", 0, 0}});
    ASSERT_EQ(full.SetViewData(all), 1);
    for (int i = 0; i < 8; ++i) {
        full.NextTestState(nullptr, nullptr);
        EXPECT_EQ(ViewAccess::nCurSymbol(full), i);
    }
    full.NextTestState(nullptr, nullptr);
    EXPECT_EQ(ViewAccess::nCurSymbol(full), -1);
}

TEST_F(SymbolView, RecalcSizeFollowsTheSmallFlagAlongTheChain) {
    CSymbolView first(5, 6, nullptr);
    first.m_rect = CRect(5, 6, 100, 100);
    auto* pSecond = new CSymbolView(5, 6, nullptr);
    pSecond->m_rect = CRect(50, 60, 51, 61);
    pSecond->m_nFlags = 0x002;
    ViewAccess::pNext(first) = pSecond;
    first.RecalcSize(m_window.wnd());
    EXPECT_EQ(first.m_rect, CRect(5, 6, 21, 22));
    EXPECT_EQ(pSecond->m_rect, CRect(50, 60, 82, 92));
}

TEST_F(SymbolView, SetViewDataTakesKindZeroAndLoadsItsSymbols) {
    CSymbolView view(0, 0, nullptr);
    DERODEECT text = SymbolDescription(1, {{"vwred", 0, 0}});
    text.byKind = 1;
    EXPECT_EQ(view.SetViewData(text), 0);

    DERODEECT refused = SymbolDescription(1, {{"vwred", 0, 0}});
    refused.wVersion = 3;
    EXPECT_EQ(view.SetViewData(refused), 0);

    // A name the list has not seen is loaded when the description is taken.
    ASSERT_EQ(g_silSymbols.Draw(m_window.dc(), "vwfresh", CPoint(0, 0), ILD_TRANSPARENT, 0), 0);
    DERODEECT fresh = SymbolDescription(1, {{"", 0, 0}, {"VWFresh", 1, 2}});
    EXPECT_EQ(view.SetViewData(fresh), 1);
    EXPECT_EQ(g_silSymbols.Draw(m_window.dc(), "vwfresh", CPoint(0, 0), ILD_TRANSPARENT, 0), 1);
    CString csErrors;
    g_silSymbols.GetLastError(csErrors); // it has no file: the logo and an error record
    EXPECT_NE(csErrors.Find("vwfresh.ico"), -1);
    EXPECT_EQ(ViewAccess::aSymbols(view)[1].csSymbol, "VWFresh");
    EXPECT_EQ(ViewAccess::aSymbols(view)[1].fTo, 2.0f);
}

TEST_F(SymbolView, NamesAreReadWithinTheirFieldAndWrittenBackWithANul) {
    CSymbolView view(0, 0, nullptr);
    DERODEECT obj = SymbolDescription(2, {{"vwred", 0, 0}, {"vwgreen", 1, 1}});
    std::memcpy(obj.aSymbols[1].szSymbol, "vwgreen99", 9); // nine characters, no NUL
    obj.aSymbols[1].fFrom = 1.5f;
    obj.aSymbols[1].fTo = 7.25f;
    obj.nPosX = 4;
    obj.nPosY = 9;
    ASSERT_EQ(view.SetViewData(obj), 1);
    EXPECT_EQ(ViewAccess::aSymbols(view)[1].csSymbol, "vwgreen99");
    CString csErrors;
    g_silSymbols.GetLastError(csErrors);

    DERODEECT back;
    std::memset(&back, 0xEE, sizeof back);
    back.byViewNo = 2;
    EXPECT_EQ(view.GetViewData(back), 2);
    EXPECT_STREQ(back.aSymbols[0].szSymbol, "vwred");
    EXPECT_EQ(std::memcmp(back.aSymbols[1].szSymbol, "vwgreen9", 9), 0); // cut to 8 and a NUL
    EXPECT_EQ(float(back.aSymbols[1].fFrom), 1.5f);
    EXPECT_EQ(float(back.aSymbols[1].fTo), 7.25f);
    EXPECT_EQ(back.aSymbols[7].szSymbol[0], 0);
    EXPECT_EQ(back.byKind, 0);
    EXPECT_EQ(int(back.nPosX), 4);
    EXPECT_EQ(int(back.nPosY), 9);
}

TEST_F(SymbolView, GetViewDataAsksTheNextViewForAnotherNumber) {
    CSymbolView first(0, 0, nullptr);
    DERODEECT one = SymbolDescription(1, {{"vwred", 0, 0}});
    ASSERT_EQ(first.SetViewData(one), 1);
    auto* pSecond = new CSymbolView(0, 0, nullptr);
    DERODEECT two = SymbolDescription(0, {{"vwblue", 5, 6}});
    ASSERT_EQ(pSecond->SetViewData(two), 1);
    ASSERT_EQ(first.AppendView(pSecond), 2);

    DERODEECT back;
    InitDerOde(back);
    back.byViewNo = 2;
    EXPECT_EQ(first.GetViewData(back), 2);
    EXPECT_STREQ(back.aSymbols[0].szSymbol, "vwblue");
    back.byViewNo = 3;
    EXPECT_EQ(first.GetViewData(back), 0);
}

TEST_F(SymbolView, AddToolTipRegistersTheParameterBytes) {
    CSymbolView view(20, 30, nullptr);
    DERODEECT obj = SymbolDescription(1, {{"vwred", 0, 0}});
    obj.byParId4 = 200;
    obj.byParType = 250;
    ASSERT_EQ(view.SetViewData(obj), 1);
    const int nTools = m_window.tip()->GetToolCount();
    EXPECT_EQ(view.AddToolTip(m_window.wnd(), m_window.tip(), 40, nullptr), nTools + 1);
    EXPECT_EQ(m_window.ToolText(40), "3 : 4 : 5 : 200");
    EXPECT_EQ(m_window.ToolRect(40), CRect(20, 30, 36, 46)); // sized before it is registered
    CString csText = "given";
    EXPECT_EQ(view.AddToolTip(m_window.wnd(), m_window.tip(), 41, &csText), nTools + 2);
    EXPECT_EQ(m_window.ToolText(41), "given");
}
