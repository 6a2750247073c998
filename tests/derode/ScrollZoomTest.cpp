// Scrolling and zoom: the tools of the parameter views follow the host window's scroll position and
// the zoom ratio, read back from the shared tooltip control.
#include "MimicViews.h"

#include <map>

namespace {

struct Tool {
    CRect rc;
    CString csText;
};

class ScrollZoom : public MimicViewsTest {
protected:
    // Two elements with two parameter views each, every one with one symbol view.
    void SetUp() override {
        MimicViewsTest::SetUp();
        for (const char* szSysAdr : {"001:001", "001:002"})
            for (WORD nPos : {20, 120}) {
                const APPLKEY key = Key(szSysAdr, "CaseCtl-2", "Page1", nPos, static_cast<WORD>(nPos / 2));
                ASSERT_GT(CreateKey(key), 0);
                ASSERT_EQ(Add(SymbolDescription("CaseCtl-2", "Page1", 1), key), 1);
            }
        m_all = AllParmViews(Head());
        ASSERT_EQ(m_all.size(), 4u);
    }

    void TearDown() override {
        // The ratios are the module's: a test that stopped half-way must not leave its zoom behind.
        if (FirstParmView())
            Head().SetLogicRatio(1.0f, 1.0f);
        MimicViewsTest::TearDown();
    }

    Tool ToolOf(const CParmViewCoordinator* p) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = wnd.GetSafeHwnd();
        ti.uId = static_cast<UINT>(p->m_nToolId);
        Tool tool;
        if (Tip()->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)))
            tool.rc = CRect(ti.rect);
        Tip()->GetText(tool.csText, &wnd, ti.uId);
        return tool;
    }

    std::vector<CParmViewCoordinator*> m_all;
};

TEST_F(ScrollZoom, ANewScrollPositionMovesEveryToolByItsNegative) {
    std::map<const CParmViewCoordinator*, Tool> before;
    for (const CParmViewCoordinator* p : m_all) {
        before[p] = ToolOf(p);
        ASSERT_EQ(before[p].rc, p->m_rect);
    }
    const int nTools = Tip()->GetToolCount();
    wnd.ValidateRect(nullptr);

    Head().NewScrollPos(CPoint(30, 40));
    for (const CParmViewCoordinator* p : m_all) {
        const Tool after = ToolOf(p);
        EXPECT_EQ(after.rc, p->m_rect - CPoint(30, 40));
        EXPECT_EQ(after.csText, before[p].csText) << "the same text and id";
    }
    EXPECT_EQ(Tip()->GetToolCount(), nTools);
    for (const CDerOdeect* p = &Head(); p; p = ChainReader::Next(*p))
        EXPECT_EQ(ViewsReader::Scroll(*p), CPoint(30, 40));
    // The whole client area is to be painted again, without erasing.
    PAINTSTRUCT ps{};
    ASSERT_NE(wnd.BeginPaint(&ps), nullptr);
    EXPECT_EQ(CRect(ps.rcPaint), CRect(0, 0, kWidth, kHeight));
    EXPECT_FALSE(ps.fErase);
    wnd.EndPaint(&ps);

    // The recorded position again: nothing happens, not even further down the chain.
    CDerOdeect* pSecond = ChainReader::Next(Head());
    pSecond->NewScrollPos(CPoint(5, 5));
    const CRect rcMoved(1, 2, 3, 4);
    Tip()->SetToolRect(&wnd, static_cast<UINT>(m_all[0]->m_nToolId), &rcMoved);
    Head().NewScrollPos(CPoint(30, 40));
    EXPECT_EQ(ToolOf(m_all[0]).rc, rcMoved);
    EXPECT_EQ(ToolOf(m_all[3]).rc, m_all[3]->m_rect - CPoint(5, 5));
    EXPECT_EQ(ViewsReader::Scroll(*pSecond), CPoint(5, 5));

    // A new element takes the position of the element that appends it.
    ASSERT_GT(CreateKey(Key("001:003", "CaseCtl-2")), 0);
    EXPECT_EQ(ViewsReader::Scroll(*ChainReader::Next(*pSecond)), CPoint(5, 5));
}

TEST_F(ScrollZoom, AParameterViewWithoutToolGetsNone) {
    // A parameter view made while there was no control has no tool; scrolling gives it none.
    CParmViewCoordinator* pToolless =
        new CParmViewCoordinator(Key("001:001", "CaseCtl-2", "Page2"), &wnd, nullptr, nullptr);
    m_all.back()->m_pNext = pToolless;
    const int nTools = Tip()->GetToolCount();
    Head().NewScrollPos(CPoint(0, 7));
    EXPECT_EQ(Tip()->GetToolCount(), nTools);
    EXPECT_EQ(ToolOf(m_all[3]).rc, m_all[3]->m_rect - CPoint(0, 7));
}

TEST_F(ScrollZoom, TheZoomRatioMovesTheToolOfEachFirstParameterViewThatChangedSize) {
    // Drawing sizes the views (16 by 16) and the parameter views after them, at ratio 1.
    CClientDC dc(&wnd);
    ASSERT_EQ(Head().DrawZiz(&dc, CRect(0, 0, kWidth, kHeight)), 1);
    for (const CParmViewCoordinator* p : m_all)
        ASSERT_EQ(ToolOf(p).rc, p->m_rect);
    const CRect rcSecondBefore = ToolOf(m_all[1]).rc;

    // The views grow to 32 by 32; the parameter views learn of it at their next layout.
    for (CParmViewCoordinator* p : m_all) {
        p->m_pFirstView->m_nFlags &= ~0x100u;
        p->m_pFirstView->RecalcSize(&wnd);
    }
    EXPECT_EQ(Head().SetLogicRatio(2.0f, 2.0f), 1);
    for (const std::size_t i : {0u, 2u}) { // the first parameter view of each element
        EXPECT_EQ(m_all[i]->m_rect.Size(), CSize(32, 32));
        EXPECT_EQ(ToolOf(m_all[i]).rc, RealToLog(m_all[i]->m_rect, 2.0f, 2.0f)) << i;
    }
    // The others keep their rectangle and tool until their next layout change or scroll.
    EXPECT_EQ(m_all[1]->m_rect.Size(), CSize(16, 16));
    EXPECT_EQ(ToolOf(m_all[1]).rc, rcSecondBefore);
    Head().NewScrollPos(CPoint(10, 0));
    EXPECT_EQ(ToolOf(m_all[1]).rc, RealToLog(m_all[1]->m_rect, 2.0f, 2.0f) - CPoint(10, 0));
    // Parameter views made now register their tools at the new ratio.
    ASSERT_GT(CreateKey(Key("001:001", "CaseCtl-2", "Page1", 61, 81)), 0);
    EXPECT_EQ(ToolOf(m_all[1]->m_pNext).rc, CRect(30, 40, 31, 41));

    EXPECT_EQ(Head().SetLogicRatio(1.0f, 1.0f), 1);
    ASSERT_GT(CreateKey(Key("001:001", "CaseCtl-2", "Page1", 61, 83)), 0);
    EXPECT_EQ(ToolOf(m_all[1]->m_pNext->m_pNext).rc, CRect(61, 83, 62, 84));
}

TEST_F(ScrollZoom, TheZoomRatioNeedsAParameterView) {
    Head().DeleteAllViews(0);
    ASSERT_EQ(Head().CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
    EXPECT_EQ(Head().SetLogicRatio(2.0f, 2.0f), 1);
    // No element had a parameter view: the ratio stayed 1.
    ASSERT_EQ(CreateKey(Key("001:001", "CaseCtl-2", "Page1", 61, 81)), 1);
    EXPECT_EQ(ToolOf(FirstParmView()).rc, CRect(61, 81, 62, 82));
}

} // namespace
