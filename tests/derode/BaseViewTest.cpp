// The base view: construction, descriptions, the chain, tools, moving, test steps and what it draws.
#include "ViewWindow.h"

#include "ObjView.h"
#include "ViewAccess.h"

#include <DerOde.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>

namespace {

// A concrete view with nothing of its own: it draws the base decoration and has a fixed size. The
// kind stays 4 (a bare base view) unless a test sets another.
class BareView : public CObjView {
public:
    explicit BareView(int x = 0, int y = 0, float* pValue = nullptr, int* pDeleted = nullptr)
        : CObjView(x, y, pValue), m_pDeleted(pDeleted) {}
    ~BareView() override {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    BOOL DrawView(CDC* pDC) override {
        DrawTracker(pDC);
        return m_pNext ? m_pNext->DrawView(pDC) : 1;
    }
    void RecalcSize(CWnd* pWnd) override {
        m_rect = CRect(m_rect.TopLeft(), CSize(20, 10));
        if (m_pNext)
            m_pNext->RecalcSize(pWnd);
    }
    int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) override {
        return RegisterTool(pWnd, pToolTip, nId, pText);
    }

private:
    int* m_pDeleted;
};

BareView* Numbered(BYTE byViewNo, int x = 0, int y = 0, int* pDeleted = nullptr) {
    auto* pView = new BareView(x, y, nullptr, pDeleted);
    pView->m_byViewNo = byViewNo;
    return pView;
}

DERODEECT Description(BYTE byViewNo, WORD nPosX, WORD nPosY) {
    DERODEECT obj;
    InitDerOde(obj);
    obj.byViewNo = byViewNo;
    obj.byParId1 = 3;
    obj.byParId2 = 4;
    obj.byParId3 = 5;
    obj.byParType = 250;
    obj.nPosX = nPosX;
    obj.nPosY = nPosY;
    return obj;
}

VIEWSELECT Selector(BYTE by1, BYTE by2, BYTE by3, const char* szSysAdr, WORD x, WORD y) {
    VIEWSELECT sel{};
    std::memcpy(sel.szSysAdr, szSysAdr, std::min<std::size_t>(std::strlen(szSysAdr), sizeof sel.szSysAdr));
    sel.byParId1 = by1;
    sel.byParId2 = by2;
    sel.byParId3 = by3;
    sel.nPointX = x;
    sel.nPointY = y;
    return sel;
}

// The view ratio is module-wide: every test that changes it puts it back.
struct ViewRatio {
    ViewRatio(float fX, float fY) {
        BareView view;
        view.SetLogicRatio(fX, fY, nullptr, nullptr);
    }
    ~ViewRatio() {
        BareView view;
        view.SetLogicRatio(1.0f, 1.0f, nullptr, nullptr);
    }
};

} // namespace

TEST(BaseView, ConstructionGivesTheInitialStateAndMarksTheCellEmpty) {
    float fCell = 42.0f;
    const BareView view(7, 9, &fCell);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fCell), 0xCCBEBC20u); // -1e8: no value yet
    EXPECT_EQ(view.m_nFlags, 0x102u);
    EXPECT_EQ(view.m_bChanged, 1);
    EXPECT_EQ(view.m_byViewNo, 0);
    EXPECT_EQ(view.m_nOffsetX, 0);
    EXPECT_EQ(view.m_nOffsetY, 0);
    EXPECT_EQ(ViewAccess::bTestMode(view), 0);
    for (const BYTE by : ViewAccess::byParId(view))
        EXPECT_EQ(by, 0);
    EXPECT_EQ(ViewAccess::byParType(view), 249);
    EXPECT_EQ(view.Kind(), 4);
    EXPECT_EQ(view.Cell(), &fCell);
    EXPECT_EQ(view.m_ptOrigin, CPoint(7, 9));
    EXPECT_EQ(ViewAccess::bTracking(view), 0);
    EXPECT_EQ(ViewAccess::nToolId(view), 0xFFFFFFFFu);
    EXPECT_EQ(view.Next(), nullptr);
    EXPECT_EQ(view.m_rect, CRect(7, 9, 8, 10));

    const BareView withoutCell(1, 2, nullptr);
    EXPECT_EQ(withoutCell.Cell(), nullptr);
}

TEST(BaseView, SetViewDataTakesOrRefusesTheCommonPart) {
    struct Case {
        BYTE byViewNo;
        WORD wVersion;
        BYTE byParId4;
        BYTE byParType;
        WORD nPosX, nPosY;
        BOOL bTaken;
        WORD nOffsetX, nOffsetY;
    };
    const Case cases[] = {
        {1, 1, 0, 250, 5, 0, 1, 0, 0}, // the first view always sits on the origin
        {1, 1, 0, 250, 0, 7, 1, 0, 0}, //
        {2, 1, 0, 250, 5, 0, 1, 5, 0}, // a later view keeps its offsets
        {2, 1, 7, 247, 5, 0, 0, 0, 0}, // a fourth byte needs a type of 248 to 253
        {2, 1, 7, 248, 5, 6, 1, 5, 6}, //
        {2, 1, 7, 249, 5, 0, 1, 5, 0}, //
        {2, 1, 7, 250, 5, 0, 1, 5, 0}, //
        {2, 1, 7, 253, 5, 6, 1, 5, 6}, //
        {2, 1, 7, 254, 5, 6, 0, 0, 0}, //
        {2, 1, 7, 0, 5, 6, 0, 0, 0},   //
        {2, 3, 0, 250, 5, 0, 0, 0, 0}, // version above 2
        {2, 2, 0, 250, 5, 0, 1, 5, 0}, //
        {3, 0, 0, 0, 65535, 65535, 1, 65535, 65535},
    };
    for (const Case& c : cases) {
        BareView view(100, 50);
        view.m_bChanged = 0;
        DERODEECT obj = Description(c.byViewNo, c.nPosX, c.nPosY);
        obj.wVersion = c.wVersion;
        obj.byParId4 = c.byParId4;
        obj.byParType = c.byParType;
        const DERODEECT before = obj;
        EXPECT_EQ(view.SetViewData(obj), c.bTaken)
            << int(c.byViewNo) << " v" << c.wVersion << " t" << int(c.byParType);
        EXPECT_EQ(std::memcmp(&obj, &before, sizeof obj), 0);
        if (!c.bTaken) {
            EXPECT_EQ(view.m_byViewNo, 0);
            EXPECT_EQ(ViewAccess::byParType(view), 249);
            EXPECT_EQ(view.m_bChanged, 0);
            EXPECT_EQ(view.m_rect, CRect(100, 50, 101, 51));
            continue;
        }
        EXPECT_EQ(view.m_byViewNo, c.byViewNo);
        EXPECT_EQ(ViewAccess::byParId(view)[0], 3);
        EXPECT_EQ(ViewAccess::byParId(view)[3], c.byParId4);
        EXPECT_EQ(ViewAccess::byParType(view), c.byParType);
        EXPECT_EQ(view.m_nOffsetX, c.nOffsetX);
        EXPECT_EQ(view.m_nOffsetY, c.nOffsetY);
        EXPECT_EQ(view.m_rect, CRect(CPoint(100 + c.nOffsetX, 50 + c.nOffsetY), CSize(1, 1)));
        EXPECT_EQ(view.m_bChanged, 1);
    }
}

TEST(BaseView, GetViewDataAnswersOnlyForItsOwnNumber) {
    BareView view(10, 10);
    DERODEECT obj = Description(2, 4, 6);
    obj.byParId4 = 9;
    obj.byParType = 251;
    ASSERT_TRUE(view.SetViewData(obj));
    ViewAccess::nKind(view) = 0x101; // only the low byte is written back

    DERODEECT other;
    std::memset(&other, 0xAB, sizeof other);
    other.byViewNo = 3;
    const DERODEECT before = other;
    EXPECT_EQ(view.GetViewData(other), 0);
    EXPECT_EQ(std::memcmp(&other, &before, sizeof other), 0);

    DERODEECT back;
    std::memset(&back, 0, sizeof back);
    back.byViewNo = 2;
    EXPECT_EQ(view.GetViewData(back), 1);
    EXPECT_EQ(back.byParId1, 3);
    EXPECT_EQ(back.byParId2, 4);
    EXPECT_EQ(back.byParId3, 5);
    EXPECT_EQ(back.byParId4, 9);
    EXPECT_EQ(back.byParType, 251);
    EXPECT_EQ(int(back.nPosX), 4);
    EXPECT_EQ(int(back.nPosY), 6);
    EXPECT_EQ(back.byKind, 1);
}

TEST(BaseView, AppendViewNumbersOrRefusesAndLinksWhileTheChainHasRoom) {
    struct Case {
        int nViewsBefore; // numbered 1, 2, ...; byLast replaces the last number when it is not 0
        BYTE byLast;
        BYTE byNew;
        int nResult;
        BYTE byNumberAfter;
        bool bLinked;
    };
    const Case cases[] = {
        {1, 0, 0, 2, 2, true},     {1, 0, 2, 2, 2, true},
        {1, 0, 5, -1, 5, true}, // a number that does not follow is linked all the same
        {2, 7, 0, 8, 8, true},     {2, 254, 0, 255, 255, true},
        {2, 255, 0, -1, 0, false}, // it would need 256: refused, nothing linked
        {2, 255, 1, -1, 1, true},  {254, 0, 0, 255, 255, true},
        {255, 0, 0, -1, 0, false}, // a chain never holds more than 255 views
        {255, 9, 7, -1, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.nViewsBefore << " views, last " << int(c.byLast) << " + " << int(c.byNew));
        std::unique_ptr<CObjView> pFirst(Numbered(1));
        CObjView* pLast = pFirst.get();
        for (int i = 2; i <= c.nViewsBefore; ++i) {
            ViewAccess::pNext(*pLast) = Numbered(static_cast<BYTE>(i));
            pLast = pLast->Next();
        }
        if (c.byLast != 0)
            pLast->m_byViewNo = c.byLast;
        std::unique_ptr<CObjView> pNew(Numbered(c.byNew));
        EXPECT_EQ(pFirst->AppendView(pNew.get()), c.nResult);
        EXPECT_EQ(pNew->m_byViewNo, c.byNumberAfter);
        EXPECT_EQ(pLast->Next() == pNew.get(), c.bLinked);
        if (pLast->Next() == pNew.get())
            static_cast<void>(pNew.release()); // the chain owns it
    }
    BareView alone;
    EXPECT_EQ(alone.AppendView(nullptr), -1);
    EXPECT_EQ(alone.Next(), nullptr);
}

TEST(BaseView, DeletingTheFirstViewDeletesTheWholeChain) {
    int nDeleted = 0;
    auto* pFirst = Numbered(1, 0, 0, &nDeleted);
    for (int i = 0; i < 4; ++i)
        pFirst->AppendView(Numbered(0, 0, 0, &nDeleted));
    delete pFirst;
    EXPECT_EQ(nDeleted, 5);
}

TEST(BaseView, ReplaceViewTakesThePlaceAndToolOfTheViewWithItsNumber) {
    ViewWindow window;
    int nDeleted = 0;
    CObjView* pFirst = Numbered(1, 100, 50, &nDeleted);
    CObjView* pSecond = Numbered(0, 100, 50, &nDeleted);
    CObjView* pThird = Numbered(0, 100, 50, &nDeleted);
    pFirst->AppendView(pSecond);
    pFirst->AppendView(pThird);
    pSecond->m_nOffsetX = 3;
    pSecond->m_nOffsetY = 8;
    pSecond->m_rect = CRect(103, 58, 104, 59);
    ASSERT_GT(pSecond->RegisterTool(window.wnd(), window.tip(), 17, nullptr), 0);

    CObjView* pChain = pFirst;
    auto* pNew = Numbered(2, 100, 50, &nDeleted);
    EXPECT_EQ(pNew->ReplaceView(&pChain, window.wnd(), window.tip()), 2);
    EXPECT_EQ(nDeleted, 1); // the old second view, alone
    EXPECT_EQ(pChain, pFirst);
    EXPECT_EQ(pFirst->Next(), pNew);
    EXPECT_EQ(pNew->Next(), pThird);
    EXPECT_EQ(pNew->m_nOffsetX, 3);
    EXPECT_EQ(pNew->m_nOffsetY, 8);
    EXPECT_EQ(ViewAccess::nToolId(*pNew), 17u);
    EXPECT_EQ(pNew->m_rect, CRect(103, 58, 123, 68)); // the old place, recomputed
    EXPECT_EQ(window.ToolRect(17), pNew->m_rect);

    // The first view is replaced in the slot the caller holds.
    auto* pNewFirst = Numbered(1, 100, 50, &nDeleted);
    EXPECT_EQ(pNewFirst->ReplaceView(&pChain, window.wnd(), window.tip()), 1);
    EXPECT_EQ(pChain, pNewFirst);
    EXPECT_EQ(pNewFirst->Next(), pNew);
    EXPECT_EQ(nDeleted, 2);

    // No view with the number, or nothing in the slot: -1, nothing changes.
    BareView unmatched;
    unmatched.m_byViewNo = 9;
    EXPECT_EQ(unmatched.ReplaceView(&pChain, window.wnd(), window.tip()), -1);
    EXPECT_EQ(unmatched.Next(), nullptr);
    CObjView* pEmpty = nullptr;
    EXPECT_EQ(unmatched.ReplaceView(&pEmpty, window.wnd(), window.tip()), -1);
    EXPECT_EQ(unmatched.ReplaceView(nullptr, window.wnd(), window.tip()), -1);

    delete pChain;
    EXPECT_EQ(nDeleted, 5);
}

TEST(BaseView, MoveByMovesTheRectangleOneUnitLessThanTheOriginAlongTheChain) {
    BareView first(100, 50);
    first.m_rect = CRect(100, 50, 120, 60);
    auto* pTitle = new BareView(100, 50);
    ViewAccess::nKind(*pTitle) = 2;
    pTitle->m_rect = CRect(99, 49, 100, 50);
    auto* pLast = new BareView(100, 50);
    pLast->m_rect = CRect(100, 70, 110, 80);
    ViewAccess::pNext(first) = pTitle;
    ViewAccess::pNext(*pTitle) = pLast;
    for (CObjView* p = &first; p; p = p->Next())
        p->m_bChanged = 0;

    first.MoveBy(CPoint(11, 21), nullptr, nullptr, 1);
    EXPECT_EQ(first.m_rect, CRect(110, 70, 130, 80));
    EXPECT_EQ(first.m_ptOrigin, CPoint(111, 71));
    EXPECT_EQ(first.m_nOffsetX, 65535); // low 16 bits of -1
    EXPECT_EQ(first.m_nOffsetY, 65535);
    // The force reaches only the view it is given to: a title view further on stays.
    EXPECT_EQ(pTitle->m_rect, CRect(99, 49, 100, 50));
    EXPECT_EQ(pTitle->m_ptOrigin, CPoint(100, 50));
    EXPECT_EQ(pLast->m_rect, CRect(110, 90, 120, 100));
    EXPECT_EQ(pLast->m_ptOrigin, CPoint(111, 71));
    EXPECT_EQ(pLast->m_nOffsetX, 65535);
    EXPECT_EQ(pLast->m_nOffsetY, 19);
    for (const CObjView* p = &first; p; p = p->Next())
        EXPECT_EQ(p->m_bChanged, 1);

    // A title view moves when forced.
    BareView title(100, 50);
    ViewAccess::nKind(title) = 2;
    title.m_rect = CRect(99, 49, 100, 50);
    title.MoveBy(CPoint(-4, 6), nullptr, nullptr, 1);
    EXPECT_EQ(title.m_rect, CRect(94, 54, 95, 55));
    EXPECT_EQ(title.m_ptOrigin, CPoint(96, 56));
    EXPECT_EQ(title.m_nOffsetX, 65534);
    EXPECT_EQ(title.m_nOffsetY, 65534);
}

TEST(BaseView, MoveByWrapsAtTheEndsOfTheCoordinateRange) {
    BareView view(0x7FFFFFF0, -0x7FFFFFF0);
    view.m_rect = CRect(0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF8, -0x7FFFFFE8);
    view.MoveBy(CPoint(0x40, -0x40), nullptr, nullptr, 0);
    EXPECT_EQ(view.m_nOffsetX, 65535);
    EXPECT_EQ(view.m_nOffsetY, 65535);
    EXPECT_EQ(view.m_rect.Width(), 8);
}

TEST(BaseView, ToolsOfTheChainFollowTheViewRectangles) {
    ViewWindow window;
    BareView first(0, 0);
    first.m_rect = CRect(10, 20, 30, 40);
    auto* pSecond = new BareView(0, 0);
    pSecond->m_rect = CRect(50, 60, 70, 80);
    ViewAccess::pNext(first) = pSecond;

    const int nBefore = window.tip()->GetToolCount();
    EXPECT_EQ(first.RegisterTool(window.wnd(), window.tip(), 5, nullptr), nBefore + 1);
    const CString csText = "second";
    EXPECT_EQ(pSecond->RegisterTool(window.wnd(), window.tip(), 6, &csText), nBefore + 2);
    EXPECT_EQ(ViewAccess::nToolId(first), 5u);
    EXPECT_EQ(window.ToolText(5), "ZIZ Parameter View");
    EXPECT_EQ(window.ToolText(6), "second");
    EXPECT_EQ(window.ToolRect(5), CRect(10, 20, 30, 40));

    // A new text reaches only the view it is given to; changed views move their tools.
    first.m_rect = CRect(12, 22, 32, 42);
    pSecond->m_rect = CRect(52, 62, 72, 82);
    pSecond->m_bChanged = 0;
    EXPECT_EQ(first.UpdateToolTip(window.wnd(), window.tip(), "new"), 1);
    EXPECT_EQ(window.ToolText(5), "new");
    EXPECT_EQ(window.ToolText(6), "second");
    EXPECT_EQ(window.ToolRect(5), CRect(12, 22, 32, 42));
    EXPECT_EQ(window.ToolRect(6), CRect(50, 60, 70, 80));

    first.ScrollToolTips(window.wnd(), window.tip(), CPoint(5, 7));
    EXPECT_EQ(window.ToolRect(5), CRect(7, 15, 27, 35));
    EXPECT_EQ(window.ToolRect(6), CRect(47, 55, 67, 75));

    {
        // The ratio set through the chain converts every tool rectangle.
        const ViewRatio ratio(2.0f, 4.0f);
        EXPECT_EQ(window.ToolRect(5), CRect(7, 15, 27, 35)); // not yet moved by the ratio itself
        EXPECT_EQ(first.SetLogicRatio(2.0f, 4.0f, window.wnd(), window.tip()), 1);
        EXPECT_EQ(window.ToolRect(5), CRect(6, 5, 16, 10));
        EXPECT_EQ(window.ToolRect(6), CRect(26, 15, 36, 20));
    }

    first.DelToolTips(window.wnd(), window.tip());
    EXPECT_EQ(window.tip()->GetToolCount(), nBefore);
}

TEST(BaseView, RegisterToolWithoutAWorkingControlLeavesTheViewWithoutTool) {
    ViewWindow window;
    BareView view;
    EXPECT_EQ(view.RegisterTool(window.wnd(), nullptr, 3, nullptr), 0);
    EXPECT_EQ(ViewAccess::nToolId(view), 0xFFFFFFFFu);

    CToolTipCtrl uncreated; // never created: every registration fails
    EXPECT_EQ(view.RegisterTool(window.wnd(), &uncreated, 3, nullptr), 0);
    EXPECT_EQ(ViewAccess::nToolId(view), 0xFFFFFFFFu);

    // Tool operations without a control do nothing.
    view.DelToolTips(window.wnd(), nullptr);
    view.ScrollToolTips(window.wnd(), nullptr, CPoint(1, 1));
    EXPECT_EQ(view.UpdateToolTip(window.wnd(), nullptr, "x"), 1);
}

TEST(BaseView, ChainRectResetTrackingStyleAndParameterMatch) {
    BareView first(0, 0);
    first.m_rect = CRect(10, 10, 20, 20);
    auto* pSecond = new BareView(0, 0);
    pSecond->m_rect = CRect(30, 5, 40, 12);
    ViewAccess::pNext(first) = pSecond;
    EXPECT_EQ(first.GetChainRect(CRect(0, 0, 1, 1)), CRect(0, 0, 40, 20));
    EXPECT_EQ(first.GetChainRect(CRect()), CRect(10, 5, 40, 20)); // an empty start adds nothing

    ViewAccess::bTracking(first) = ViewAccess::bTracking(*pSecond) = 1;
    first.m_bChanged = pSecond->m_bChanged = 0;
    first.ResetTracking();
    for (const CObjView* p = &first; p; p = p->Next()) {
        EXPECT_EQ(ViewAccess::bTracking(*p), 0);
        EXPECT_EQ(p->m_bChanged, 1);
    }

    pSecond->m_bChanged = 0;
    pSecond->SetStyle(CRectTracker::solidLine);
    EXPECT_EQ(pSecond->m_nStyle, 1u);
    EXPECT_EQ(pSecond->m_bChanged, 1);

    ViewAccess::byParId(first)[0] = 1;
    ViewAccess::byParId(first)[1] = 2;
    ViewAccess::byParId(first)[2] = 3;
    ViewAccess::byParId(first)[3] = 4;
    struct Case {
        BYTE by1, by2, by3;
        BOOL bMatch;
    };
    const Case cases[] = {{1, 2, 3, 1}, {1, 2, 4, 0}, {2, 2, 3, 0}, {255, 255, 255, 1}, {255, 255, 3, 0}};
    for (const Case& c : cases) {
        KIVPARID id{};
        id.byParId1 = c.by1;
        id.byParId2 = c.by2;
        id.byParId3 = c.by3;
        id.byParType = 77; // not compared
        EXPECT_EQ(first.MatchParId(id), c.bMatch) << int(c.by1) << int(c.by2) << int(c.by3);
    }
}

TEST(BaseView, NextTestStateSwitchesToTestModeAndUnitesTheChain) {
    float fFirst = 5.0f;
    float fSecond = 6.0f;
    BareView first(0, 0, &fFirst);
    first.m_rect = CRect(30, 30, 10, 10); // normalised before it is united
    auto* pSecond = new BareView(0, 0, &fSecond);
    pSecond->m_rect = CRect(40, 0, 50, 5);
    ViewAccess::pNext(first) = pSecond;
    auto* pThird = new BareView(0, 0, nullptr);
    pThird->m_rect = CRect(0, 0, 1, 1);
    ViewAccess::pNext(*pSecond) = pThird;

    EXPECT_EQ(first.NextTestState(nullptr, nullptr), CRect(0, 0, 50, 30));
    EXPECT_EQ(fFirst, 0.0f);
    EXPECT_EQ(fSecond, 0.0f);
    for (const CObjView* p = &first; p; p = p->Next()) {
        EXPECT_EQ(ViewAccess::bTestMode(*p), 1);
        EXPECT_EQ(p->m_nFlags, 0x100u);
        EXPECT_EQ(p->m_bChanged, 1);
    }
}

TEST(BaseView, DrawTrackerCrossesInvalidViewsWithTheWidePurplePen) {
    ViewWindow window;
    BareView view(20, 20);
    ViewAccess::nKind(view) = 0;
    view.m_rect = CRect(20, 20, 60, 60);

    // Without the invalid flag nothing is drawn (no frame style either).
    EXPECT_EQ(view.DrawTracker(window.dc()), 1);
    EXPECT_EQ(window.Inked(CRect(0, 0, 100, 100)), 0);

    view.m_nFlags |= 0x0008;
    EXPECT_EQ(view.DrawTracker(window.dc()), 1);
    const COLORREF crCross = RGB(0x7F, 0x00, 0x7F);
    EXPECT_EQ(crCross, 0x7F007Fu);
    // Both diagonals, two pixels wide, and nothing away from them.
    EXPECT_EQ(window.At(40, 40), crCross);
    EXPECT_EQ(window.At(30, 30), crCross);
    EXPECT_EQ(window.At(50, 30), crCross);
    EXPECT_EQ(window.At(30, 50), crCross);
    int nWide = 0;
    for (int x = 34; x <= 38; ++x)
        nWide += window.At(x, 36) == crCross;
    EXPECT_GE(nWide, 2);
    EXPECT_EQ(window.At(40, 25), crPaper);
    EXPECT_EQ(window.At(25, 40), crPaper);
    EXPECT_EQ(window.Inked(CRect(62, 0, 100, 100)), 0);

    // The frame in the view's style, one unit outside its rectangle.
    window.Clear();
    view.m_nFlags &= ~0x0008u;
    view.SetStyle(CRectTracker::solidLine);
    view.DrawTracker(window.dc());
    EXPECT_EQ(window.At(19, 40), RGB(0, 0, 0));
    EXPECT_EQ(window.At(40, 60), RGB(0, 0, 0));
    EXPECT_EQ(window.Inked(CRect(20, 20, 60, 60)), 0);
    view.SetStyle(0);

    // A bare base view, a view being dragged and a missing context draw nothing.
    struct Case {
        int nKind;
        BOOL bTracking;
        bool bContext;
    };
    for (const Case& c : {Case{4, 0, true}, Case{0, 1, true}, Case{0, 0, false}}) {
        window.Clear();
        ViewAccess::nKind(view) = c.nKind;
        ViewAccess::bTracking(view) = c.bTracking;
        EXPECT_EQ(view.DrawTracker(c.bContext ? window.dc() : nullptr), 1);
        EXPECT_EQ(window.Inked(CRect(0, 0, 100, 100)), 0) << c.nKind << c.bTracking;
    }
}

TEST(BaseView, HighlightTintsTheSelectedViewsBySrcAnd) {
    EnsureViewSymbols();
    ViewWindow window;
    const COLORREF crTint = 0xFFCDCD;
    const COLORREF crUnder = RGB(0x80, 0xFF, 0x0F);

    struct Case {
        VIEWSELECT sel;
        int nKind;
        bool bTinted;
        const char* szWhat;
    };
    const Case cases[] = {
        {Selector(255, 255, 255, "", 0, 0), 0, true, "every view"},
        {Selector(255, 255, 255, "", 0, 0), 3, false, "but picture views"},
        {Selector(1, 2, 3, "001:002", 25, 25), 1, true, "its parameter at a point inside"},
        {Selector(1, 2, 3, "001:002", 60, 25), 1, false, "a point outside"},
        {Selector(1, 2, 3, "0010002", 25, 25), 1, false, "no address text"},
        {Selector(1, 2, 4, "001:002", 25, 25), 1, false, "another parameter"},
    };
    for (const Case& c : cases) {
        window.Clear();
        window.dc()->FillSolidRect(20, 20, 20, 10, crUnder);
        BareView view(20, 20);
        view.m_rect = CRect(20, 20, 40, 30);
        ViewAccess::byParId(view)[0] = 1;
        ViewAccess::byParId(view)[1] = 2;
        ViewAccess::byParId(view)[2] = 3;
        ViewAccess::nKind(view) = c.nKind;
        view.m_nFlags = 0x100; // not waiting
        view.Highlight(window.dc(), crTint, c.sel);
        const COLORREF crExpected = c.bTinted ? (crUnder & crTint) : crUnder;
        EXPECT_TRUE(window.AllOf(view.m_rect, crExpected)) << c.szWhat;
        EXPECT_EQ(window.Inked(CRect(0, 0, 20, 100)), 0) << c.szWhat;
        EXPECT_EQ(window.Inked(CRect(40, 0, 100, 100)), 0) << c.szWhat;
    }

    // The tint on white is the tint colour itself; it reaches every view of the chain.
    window.Clear();
    BareView first(0, 0);
    first.m_rect = CRect(0, 0, 10, 10);
    first.m_nFlags = 0;
    auto* pSecond = new BareView(0, 0);
    pSecond->m_rect = CRect(50, 50, 60, 55);
    pSecond->m_nFlags = 0;
    ViewAccess::pNext(first) = pSecond;
    first.Highlight(window.dc(), crTint, Selector(255, 255, 255, "", 0, 0));
    EXPECT_TRUE(window.AllOf(CRect(0, 0, 10, 10), crTint));
    EXPECT_TRUE(window.AllOf(CRect(50, 50, 60, 55), crTint));
    EXPECT_EQ(crTint, RGB(0xCD, 0xCD, 0xFF));
}

TEST(BaseView, HighlightDrawsInitWaitCentredOnWaitingViews) {
    EnsureViewSymbols();
    ViewWindow window;
    struct Case {
        CRect rc;
        UINT nFlags;
        int bSmall;
        CPoint ptSymbol;
    };
    const Case cases[] = {
        {CRect(40, 40, 80, 80), 0x102, 1, CPoint(52, 52)},   // centre 60, 60 minus 8
        {CRect(40, 40, 80, 80), 0x002, 0, CPoint(44, 44)},   // centre minus 16
        {CRect(40, 40, 81, 71), 0x102, 1, CPoint(52, 47)},   // halves rounded towards zero
        {CRect(100, 90, 101, 91), 0x002, 0, CPoint(84, 74)}, // a one-unit view
    };
    for (const Case& c : cases) {
        window.Clear();
        BareView view(0, 0);
        view.m_rect = c.rc;
        view.m_nFlags = c.nFlags;
        view.Highlight(window.dc(), 0xFFCDCD, Selector(0, 0, 0, "", 0, 0)); // selects nothing
        EXPECT_TRUE(HasSymbolAt(window, "InitWait", c.bSmall, c.ptSymbol)) << c.rc.left << "," << c.rc.top;
        const int nSize = c.bSmall ? 16 : 32;
        EXPECT_EQ(window.Inked(CRect(0, 0, c.ptSymbol.x, ViewWindow::nHeight)), 0);
        EXPECT_EQ(window.Inked(CRect(c.ptSymbol.x + nSize, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
    }

    // Not waiting: nothing.
    window.Clear();
    BareView quiet(0, 0);
    quiet.m_rect = CRect(40, 40, 80, 80);
    quiet.m_nFlags = 0x100;
    quiet.Highlight(window.dc(), 0xFFCDCD, Selector(0, 0, 0, "", 0, 0));
    EXPECT_EQ(window.Inked(CRect(0, 0, ViewWindow::nWidth, ViewWindow::nHeight)), 0);
}
