// A mimic far larger than any recursion could walk: ten thousand controllers, the last of them with
// ten thousand parameter views, drawn, marked, measured, framed, scrolled, zoomed and given views.
#include "MimicViews.h"

namespace {

using LongMimic = MimicViewsTest;

constexpr int kElements = 10000;
constexpr int kParmViews = 10000;

APPLKEY ListKey(int n, int j) {
    APPLKEY key = NumberedKey(n);
    key.nPosX = static_cast<WORD>(1 + j % 100);
    key.nPosY = static_cast<WORD>(1 + j / 100);
    return key;
}

TEST_F(LongMimic, EveryWalkReachesTheLastParameterViewOfTheLastElement) {
    // The chain, each element appended by the one before, with one parameter view each; the last
    // element with the long list. The parameter views have no tools, so that building and tearing
    // down costs no searches in the control.
    ASSERT_EQ(Head().CreateDerOde(NumberedKey(1)), 1);
    CDerOdeect* pLast = &Head();
    for (int n = 2; n <= kElements; ++n) {
        ASSERT_EQ(pLast->CreateDerOde(NumberedKey(n)), 2);
        pLast = ChainReader::Next(*pLast);
    }
    int n = 1;
    for (CDerOdeect* p = &Head(); p != pLast; p = ChainReader::Next(*p), ++n)
        ViewsReader::ParmViewSlot(*p) = new CParmViewCoordinator(NumberedKey(n), &wnd, nullptr, nullptr);
    CParmViewCoordinator** ppSlot = &ViewsReader::ParmViewSlot(*pLast);
    for (int j = 0; j < kParmViews; ++j, ppSlot = &(*ppSlot)->m_pNext)
        *ppSlot = new CParmViewCoordinator(ListKey(kElements, j), &wnd, nullptr, nullptr);
    CParmViewCoordinator* pFirstOfLast = ViewsReader::FirstParmView(*pLast);
    CParmViewCoordinator* pLastOfLast = pFirstOfLast;
    while (pLastOfLast->m_pNext)
        pLastOfLast = pLastOfLast->m_pNext;

    CClientDC dc(&wnd);
    EXPECT_EQ(Head().DrawZiz(&dc, CRect(0, 0, 1, 1)), 1);
    EXPECT_EQ(pLastOfLast->m_bChanged, 0);
    Head().RedrawObj(&wnd);
    EXPECT_EQ(pLastOfLast->m_bChanged, 1);
    EXPECT_EQ(Head().GetMinMimicSize(), CRect(1, 1, 101, 101));
    Head().SetParmViewFrame(1, "", "");
    EXPECT_EQ(pLastOfLast->m_nStyle, 1u);
    Head().NewScrollPos(CPoint(0, 5));
    EXPECT_EQ(ViewsReader::Scroll(*pLast), CPoint(0, 5));
    EXPECT_EQ(Head().SetLogicRatio(1.0f, 1.0f), 1);

    // Views for the first and the last parameter view of the last element, with text mode on, which
    // walks its whole list.
    m_windowsDir.Write("VIZU.INI", "[VEZEdoz]\nTxtMode=1\n");
    DERODEECT obj = SymbolDescription("CaseCtl-2", "Page1", 0);
    EXPECT_EQ(Add(obj, ListKey(kElements, 0)), 1);
    EXPECT_EQ(Add(obj, ListKey(kElements, kParmViews - 1)), 1);
    EXPECT_EQ(ViewCount(pLastOfLast), 1);
    // A mimic name no parameter view has: the whole list is walked, and laid out.
    DERODEECT elsewhere = SymbolDescription("CaseCtl-2", "Page9", 0);
    EXPECT_EQ(Add(elsewhere, ListKey(kElements, kParmViews - 1)), -2);

    const CString csLastAddress = ChainReader::SysAdr(*pLast);
    DERODEECT back = SymbolDescription("CaseCtl-2", "Page1", 1);
    EXPECT_EQ(Head().GetViewParameters(back, csLastAddress), 1);
    DERODEECT replacement = TextViewDescription("CaseCtl-2", "Page1", 1, "Air");
    EXPECT_EQ(Head().ModifyView(replacement, csLastAddress), 0);
    EXPECT_EQ(pFirstOfLast->m_pFirstView->Kind(), 1);
    Head().SetViewFrame(1, "", "");
    EXPECT_EQ(pFirstOfLast->m_pFirstView->m_nStyle, 1u);
}

} // namespace
