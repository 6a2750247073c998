// The parameter view coordinator: its tool and title view, the list walks, the layout, the removal of
// tools and the destruction of long lists.
#include "ViewWindow.h"

#include "ParmViewCoordinator.h"
#include "SymbolView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

APPLKEY Key(const char* szSysAdr, const char* szName, const char* szMimic, WORD nPosX, WORD nPosY) {
    APPLKEY key{};
    std::strncpy(key.szSysAdr, szSysAdr, sizeof key.szSysAdr);
    std::strncpy(key.szName, szName, sizeof key.szName);
    std::strncpy(key.szMimic, szMimic, sizeof key.szMimic);
    key.nPosX = nPosX;
    key.nPosY = nPosY;
    return key;
}

// A symbol view at rc, so that a parameter view has views with known rectangles.
CObjView* ViewAt(const CRect& rc) {
    auto* pView = new CSymbolView(rc.left, rc.top, nullptr);
    pView->m_rect = rc;
    return pView;
}

int ListLength(const CParmViewCoordinator* pFirst) {
    int n = 0;
    for (; pFirst; pFirst = pFirst->m_pNext)
        ++n;
    return n;
}

} // namespace

class ParmViewCoordinator : public ::testing::Test {
protected:
    ViewWindow m_window;
    int m_nToolCount = 10;

    std::unique_ptr<CParmViewCoordinator> Make(const APPLKEY& key) {
        return std::make_unique<CParmViewCoordinator>(key, m_window.wnd(), m_window.tip(), &m_nToolCount);
    }
};

TEST_F(ParmViewCoordinator, ConstructionRegistersTheToolAndMakesTheTitleView) {
    const auto pView = Make(Key("012:003", "AKC114", "Plant1", 100, 50));
    EXPECT_EQ(m_nToolCount, 11);
    EXPECT_EQ(pView->m_nToolId, 11);
    EXPECT_EQ(m_window.ToolText(11), "012:003 Plant1");
    EXPECT_EQ(m_window.ToolRect(11), CRect(100, 50, 101, 51));
    EXPECT_EQ(pView->m_rect, CRect(100, 50, 101, 51));
    EXPECT_EQ(pView->m_nFlags, 0x102);
    EXPECT_EQ(pView->m_bChanged, 1);
    EXPECT_EQ(pView->m_pNext, nullptr);
    EXPECT_EQ(pView->m_bHasPicture, 0);
    EXPECT_EQ(pView->m_nPosX, 100);
    EXPECT_EQ(pView->m_nPosY, 50);
    EXPECT_EQ(pView->m_bMoving, 0);
    EXPECT_EQ(pView->m_csName, "AKC114");
    EXPECT_EQ(pView->m_csMimic, "Plant1");
    EXPECT_EQ(pView->m_pFirstView, nullptr);
    ASSERT_NE(pView->m_pTitleView, nullptr);
    EXPECT_EQ(pView->m_pTitleView->m_ptOrigin, CPoint(100, 50));
    EXPECT_EQ(pView->m_pTitleView->GetTitle(), "");

    // An address text that begins with "2" is left out of the tool text.
    const auto pAll = Make(Key("255:255", "AKC114", "Plant1", 100, 50));
    EXPECT_EQ(m_window.ToolText(12), "Plant1");
    const auto pTwo = Make(Key("200:001", "AKC114", "Plant1", 100, 50));
    EXPECT_EQ(m_window.ToolText(13), "Plant1");
}

TEST_F(ParmViewCoordinator, KeyFieldsAreReadWithinTheirSize) {
    APPLKEY key = Key("", "", "", 1, 2);
    std::memcpy(key.szSysAdr, "001:0029", 8);          // no NUL
    std::memcpy(key.szName, "ABCDEFGHIJKLMN", 14);     // no NUL
    std::memcpy(key.szMimic, "MimicNameOf17Char", 17); // no NUL
    const auto pView = Make(key);
    EXPECT_EQ(pView->m_csName, "ABCDEFGHIJKLMN");
    EXPECT_EQ(pView->m_csMimic, "MimicNameOf17Char");
    EXPECT_EQ(m_window.ToolText(11), "001:0029 MimicNameOf17Char");
    EXPECT_TRUE(pView->HasIdentity(key));
    EXPECT_EQ(pView->FindParmView(key), pView.get());
}

TEST_F(ParmViewCoordinator, WithoutAWorkingControlThereIsNoToolAndNoTitleView) {
    const APPLKEY key = Key("012:003", "AKC114", "Plant1", 100, 50);
    const CParmViewCoordinator noControl(key, m_window.wnd(), nullptr, &m_nToolCount);
    EXPECT_EQ(m_nToolCount, 10);
    EXPECT_EQ(noControl.m_nToolId, -1);
    EXPECT_EQ(noControl.m_pTitleView, nullptr);
    EXPECT_EQ(noControl.m_rect, CRect(100, 50, 101, 51));

    // A failed registration still takes an id from the counter.
    CToolTipCtrl uncreated;
    const CParmViewCoordinator failed(key, m_window.wnd(), &uncreated, &m_nToolCount);
    EXPECT_EQ(m_nToolCount, 11);
    EXPECT_EQ(failed.m_nToolId, -1);
    EXPECT_EQ(failed.m_pTitleView, nullptr);
}

TEST_F(ParmViewCoordinator, CreateParmViewAppendsNewIdentitiesOnly) {
    const auto pFirst = Make(Key("001:001", "T", "M", 10, 10));
    EXPECT_EQ(pFirst->CreateParmView(Key("001:001", "T", "M", 20, 10), m_window.wnd(), m_window.tip(),
                                     &m_nToolCount),
              1);
    EXPECT_EQ(pFirst->CreateParmView(Key("001:001", "T", "M", 30, 10), m_window.wnd(), m_window.tip(),
                                     &m_nToolCount),
              2);
    ASSERT_EQ(ListLength(pFirst.get()), 3);
    const int nTools = m_window.tip()->GetToolCount();

    struct Case {
        APPLKEY key;
        int nResult;
        int nLength;
    };
    const Case cases[] = {
        {Key("001:001", "T", "M", 10, 10), -3, 3}, // the first
        {Key("001:001", "T", "M", 20, 10), -3, 3}, // the second
        {Key("001:001", "T", "M", 30, 10), -3, 3}, // the last
        {Key("009:009", "T", "M", 30, 10), -3, 3}, // the address is no part of the identity
        {Key("001:001", "T", "M", 30, 11), 3, 4},  // differs only in nPosY
        {Key("001:001", "T", "m", 30, 10), 4, 5},  // the mimic name in another case
        {Key("001:001", "U", "M", 30, 10), 5, 6},  // another type name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pFirst->CreateParmView(c.key, m_window.wnd(), m_window.tip(), &m_nToolCount), c.nResult)
            << c.key.szName << c.key.szMimic << c.key.nPosX << "," << c.key.nPosY;
        EXPECT_EQ(ListLength(pFirst.get()), c.nLength);
    }
    EXPECT_EQ(m_window.tip()->GetToolCount(), nTools + 3);
    // Called further down the list, the count starts there.
    EXPECT_EQ(pFirst->m_pNext->m_pNext->CreateParmView(Key("001:001", "T", "N", 1, 1), m_window.wnd(),
                                                       m_window.tip(), &m_nToolCount),
              4);
}

TEST_F(ParmViewCoordinator, FindParmViewComparesExactly) {
    const auto pFirst = Make(Key("001:001", "T", "Plant", 10, 10));
    pFirst->CreateParmView(Key("001:001", "T", "Plant", 10, 20), m_window.wnd(), m_window.tip(),
                           &m_nToolCount);
    CParmViewCoordinator* pSecond = pFirst->m_pNext;
    EXPECT_EQ(pFirst->FindParmView(Key("001:001", "T", "Plant", 10, 20)), pSecond);
    EXPECT_EQ(pSecond->FindParmView(Key("001:001", "T", "Plant", 10, 10)), nullptr); // walks forward only
    EXPECT_EQ(pFirst->FindParmView(Key("001:001", "T", "plant", 10, 20)), nullptr);
    EXPECT_EQ(pFirst->FindParmView(Key("001:001", "T", "Plant2", 10, 20)), nullptr);
    EXPECT_EQ(pFirst->FindParmView(Key("001:001", "t", "Plant", 10, 20)), nullptr);
}

TEST_F(ParmViewCoordinator, RecalcLayoutUnitesTheViewsAndMovesTheTool) {
    const auto pView = Make(Key("001:001", "T", "M", 100, 50));
    // Without views only the crossed and error flags give a rectangle.
    struct Case {
        int nFlags;
        CRect rc;
    };
    for (const Case& c : {Case{0x102, CRect(100, 50, 101, 51)}, Case{0x502, CRect(100, 50, 132, 82)},
                          Case{0x800, CRect(100, 50, 132, 82)}}) {
        pView->m_rect = CRect(100, 50, 101, 51);
        pView->m_nFlags = c.nFlags;
        pView->m_bChanged = 0;
        pView->RecalcLayout(m_window.wnd(), m_window.tip());
        EXPECT_EQ(pView->m_rect, c.rc) << c.nFlags;
        EXPECT_EQ(pView->m_bChanged, c.nFlags != 0x102) << c.nFlags;
    }

    pView->m_rect = CRect(100, 50, 101, 51);
    pView->m_pFirstView = ViewAt(CRect(100, 51, 132, 83));
    pView->m_pFirstView->AppendView(ViewAt(CRect(140, 60, 150, 70)));
    pView->m_bChanged = 0;
    pView->RecalcLayout(m_window.wnd(), m_window.tip());
    EXPECT_EQ(pView->m_rect, CRect(100, 50, 150, 83));
    EXPECT_EQ(pView->m_bChanged, 1);
    EXPECT_EQ(m_window.ToolRect(11), CRect(100, 50, 150, 83));

    // Nothing changed: nothing happens, not even to a tool moved elsewhere meanwhile.
    const CRect rcElsewhere(0, 0, 5, 5);
    m_window.tip()->SetToolRect(m_window.wnd(), 11, &rcElsewhere);
    pView->m_bChanged = 0;
    pView->RecalcLayout(m_window.wnd(), m_window.tip());
    EXPECT_EQ(pView->m_bChanged, 0);
    EXPECT_EQ(m_window.ToolRect(11), rcElsewhere);
}

TEST_F(ParmViewCoordinator, RemoveToolsTakesOneOrAllParameterViews) {
    const auto pFirst = Make(Key("001:001", "T", "M", 10, 10));
    pFirst->CreateParmView(Key("001:001", "T", "M", 20, 10), m_window.wnd(), m_window.tip(), &m_nToolCount);
    pFirst->CreateParmView(Key("001:001", "T", "M", 30, 10), m_window.wnd(), m_window.tip(), &m_nToolCount);
    CObjView* pView = ViewAt(CRect(10, 10, 20, 20));
    pFirst->m_pFirstView = pView;
    pView->RegisterTool(m_window.wnd(), m_window.tip(), 99, nullptr);
    ASSERT_EQ(m_window.tip()->GetToolCount(), 4);

    EXPECT_EQ(pFirst->RemoveTools(m_window.wnd(), nullptr, 1), 0);
    EXPECT_EQ(m_window.tip()->GetToolCount(), 4);
    EXPECT_EQ(pFirst->RemoveTools(m_window.wnd(), m_window.tip(), 0), 1);
    EXPECT_EQ(m_window.tip()->GetToolCount(), 2); // its own and its view's
    EXPECT_EQ(m_window.ToolText(99), "");
    EXPECT_EQ(m_window.ToolText(12), "001:001 M");
    EXPECT_EQ(pFirst->RemoveTools(m_window.wnd(), m_window.tip(), 1), 1);
    EXPECT_EQ(m_window.tip()->GetToolCount(), 0);
}

TEST_F(ParmViewCoordinator, BoolTextsAreTakenAsAPairOnly) {
    CString csOn, csOff;
    const auto pView = Make(Key("001:001", "T", "M", 10, 10));
    CObjView::SetBoolText("On", "Off");

    pView->SetBoolText("ja", "");
    CParmViewCoordinator::GetBoolText(csOn, csOff);
    EXPECT_NE(csOn, "ja");

    // Without views only the parameter views' pair changes.
    pView->SetBoolText("ein", "aus");
    CParmViewCoordinator::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "ein");
    EXPECT_EQ(csOff, "aus");
    CObjView::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "On");
    EXPECT_EQ(csOff, "Off");

    // With views the first view takes the pair for all views.
    pView->m_pFirstView = ViewAt(CRect(10, 10, 20, 20));
    pView->SetBoolText("an", "ab");
    CObjView::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "an");
    EXPECT_EQ(csOff, "ab");
    CObjView::SetBoolText("", "x");
    CObjView::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "an");

    // Both pairs back to what the module starts with, for other tests.
    pView->SetBoolText("On", "Off");
}

TEST_F(ParmViewCoordinator, MarkForRedrawReachesEveryViewAndTitleViewOfTheList) {
    const auto pFirst = Make(Key("001:001", "T", "M", 10, 10));
    pFirst->CreateParmView(Key("001:001", "T", "M", 20, 10), m_window.wnd(), m_window.tip(), &m_nToolCount);
    pFirst->m_pNext->m_pFirstView = ViewAt(CRect(20, 10, 30, 20));
    pFirst->m_pNext->m_pFirstView->AppendView(ViewAt(CRect(20, 20, 30, 30)));
    for (CParmViewCoordinator* p = pFirst.get(); p; p = p->m_pNext) {
        p->m_bChanged = 0;
        p->m_pTitleView->m_bChanged = 0;
        for (CObjView* v = p->m_pFirstView; v; v = v->Next())
            v->m_bChanged = 0;
    }
    pFirst->MarkForRedraw(m_window.wnd());
    for (const CParmViewCoordinator* p = pFirst.get(); p; p = p->m_pNext) {
        EXPECT_EQ(p->m_bChanged, 1);
        EXPECT_EQ(p->m_pTitleView->m_bChanged, 1);
        for (const CObjView* v = p->m_pFirstView; v; v = v->Next())
            EXPECT_EQ(v->m_bChanged, 1);
    }
}

TEST_F(ParmViewCoordinator, ALongListIsDestroyedWithoutExhaustingTheStack) {
    const APPLKEY key = Key("001:001", "T", "M", 1, 1);
    auto* pFirst = new CParmViewCoordinator(key, nullptr, nullptr, nullptr);
    CParmViewCoordinator* pLast = pFirst;
    for (int i = 0; i < 200000; ++i) {
        pLast->m_pNext = new CParmViewCoordinator(key, nullptr, nullptr, nullptr);
        pLast = pLast->m_pNext;
        if (i % 1000 == 0)
            pLast->m_pFirstView = ViewAt(CRect(0, 0, 1, 1));
    }
    delete pFirst; // the sanitizer's leak check sees every parameter view and view go
}
