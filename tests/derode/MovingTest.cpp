// The mouse on a mimic as a user works it: clicks that select parameter views, drags of whole
// parameter views and of single views through the layer's rectangle tracker, driven by the mouse
// messages the window would receive, and the test sequences.
#include "MimicViews.h"

#include "ObjView.h"
#include "ParmTitleView.h"
#include "ParmViewCoordinator.h"
#include "PictureView.h"
#include "ViewAccess.h"

#include <DerOde.h>

#include <platform/Messages.h>
#include <platform/ToolTip.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* szType = "CaseCtl-2";
constexpr const char* szPage = "Page1";
constexpr int nSymbol = 16; // a symbol view with the small flag is 16 by 16
constexpr UINT nSelected = 0x20;
constexpr UINT nMoved = 0x10;

struct Geometry {
    CRect rcParmView;
    WORD nPosX, nPosY;
    CPoint ptTitleOrigin;
    std::vector<CRect> viewRects;
    std::vector<CPoint> viewOrigins;
    std::vector<CSize> viewOffsets;
};

Geometry GeometryOf(const CParmViewCoordinator& parmView) {
    Geometry g{
        parmView.m_rect, parmView.m_nPosX, parmView.m_nPosY, parmView.m_pTitleView->m_ptOrigin, {}, {}, {}};
    for (const CObjView* p = parmView.m_pFirstView; p; p = p->Next()) {
        g.viewRects.push_back(p->m_rect);
        g.viewOrigins.push_back(p->m_ptOrigin);
        g.viewOffsets.emplace_back(p->m_nOffsetX, p->m_nOffsetY);
    }
    return g;
}

// Everything that places the parameter view moved by exactly d; every offset as before.
void ExpectMovedBy(const Geometry& before, const Geometry& after, CSize d) {
    EXPECT_EQ(after.rcParmView, before.rcParmView + CPoint(d.cx, d.cy));
    EXPECT_EQ(after.nPosX, static_cast<WORD>(before.nPosX + d.cx));
    EXPECT_EQ(after.nPosY, static_cast<WORD>(before.nPosY + d.cy));
    EXPECT_EQ(after.ptTitleOrigin, before.ptTitleOrigin + d);
    ASSERT_EQ(after.viewRects.size(), before.viewRects.size());
    for (std::size_t i = 0; i < before.viewRects.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "view " << i + 1);
        EXPECT_EQ(after.viewRects[i], before.viewRects[i] + CPoint(d.cx, d.cy));
        EXPECT_EQ(after.viewOrigins[i], before.viewOrigins[i] + d);
        EXPECT_EQ(after.viewOffsets[i], before.viewOffsets[i]);
    }
}

// The position a key names, read out of the packed record.
CPoint PosOf(const APPLKEY& key) {
    return CPoint(key.nPosX, key.nPosY);
}

CPoint PosOf(const CParmViewCoordinator* p) {
    return CPoint(p->m_nPosX, p->m_nPosY);
}

void ExpectUnmoved(const Geometry& before, const Geometry& after) {
    ExpectMovedBy(before, after, CSize(0, 0));
}

class Mouse : public MimicViewsTest {
protected:
    void SetUp() override {
        MimicViewsTest::SetUp();
        m_pDC = std::make_unique<CClientDC>(&wnd);
    }
    void TearDown() override {
        Head().SetLogicRatio(1.0f, 1.0f); // the ratios are the module's, shared by every test
        CDerOdeect::m_bMoveParmView = 0;
        CDerOdeect::m_bMoveViews = 0;
        m_pDC.reset();
        MimicViewsTest::TearDown();
    }

    // A parameter view of controller szSysAdr at (x, y) with a symbol view at each offset (the first
    // sits on the origin; view n shows parameter (n, 1, 1)), laid out as drawing lays it out.
    CParmViewCoordinator* MakeParmView(const char* szSysAdr, WORD x, WORD y,
                                       const std::vector<CPoint>& offsets = {{0, 0}, {20, 0}},
                                       const char* szMimic = szPage) {
        const APPLKEY key = Key(szSysAdr, szType, szMimic, x, y);
        EXPECT_GT(CreateKey(key), 0);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const BYTE byViewNo = static_cast<BYTE>(i + 1);
            DERODEECT obj = SymbolDescription(szType, szMimic, byViewNo, byViewNo);
            obj.nPosX = static_cast<WORD>(offsets[i].x);
            obj.nPosY = static_cast<WORD>(offsets[i].y);
            EXPECT_EQ(Add(obj, key), byViewNo);
        }
        Draw();
        for (CParmViewCoordinator* p : AllParmViews(Head()))
            if (p->HasIdentity(key))
                return p;
        ADD_FAILURE() << "no parameter view at " << x << ", " << y;
        return nullptr;
    }

    void Draw() { ASSERT_EQ(Head().DrawZiz(m_pDC.get(), CRect(0, 0, 1600, 1200)), 1); }

    void Post(UINT message, WPARAM keys, CPoint pt) {
        ASSERT_TRUE(
            wnd.PostMessage(message, keys, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
    }
    // The mouse moving from `from` to `to` with the left button down, half-way first, and letting go.
    void PostDrag(CPoint from, CPoint to, WPARAM keys = 0) {
        Post(WM_MOUSEMOVE, MK_LBUTTON | keys, from + CSize((to.x - from.x) / 2, (to.y - from.y) / 2));
        Post(WM_MOUSEMOVE, MK_LBUTTON | keys, to);
        Post(WM_LBUTTONUP, keys, to);
    }
    // A press at `from` (client coordinates) handed to Moving, with the drag to `to` waiting in the
    // queue; *pUpdate receives what the drag left to repaint.
    int Drag(CPoint from, CPoint to, UINT nFlags = MK_LBUTTON, CRect* pUpdate = nullptr) {
        PostDrag(from, to, nFlags & MK_CONTROL);
        wnd.ValidateRect(nullptr);
        const int nResult = Head().Moving(&wnd, nFlags, from, m_pDC.get());
        if (pUpdate)
            wnd.GetUpdateRect(pUpdate);
        PlatformDispatchPending(); // what the tracker left: paints, or the whole drag when none ran
        return nResult;
    }

    // The rectangle of tool nId, read back from the shared control.
    CRect ToolRect(int nId) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = wnd.GetSafeHwnd();
        ti.uId = static_cast<UINT>(nId);
        EXPECT_TRUE(Tip()->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti))) << "tool " << nId;
        return CRect(ti.rect);
    }

    // The offsets GetViewParameters reports for view byViewNo of the parameter views on szPage.
    CSize ReportedOffsets(BYTE byViewNo, const char* szSysAdr = "001:001") {
        DERODEECT obj;
        InitDerOde(obj);
        SetField(obj.szName, szType);
        SetField(obj.szMimic, szPage);
        obj.byViewNo = byViewNo;
        EXPECT_EQ(Head().GetViewParameters(obj, szSysAdr), byViewNo);
        return CSize(obj.nPosX, obj.nPosY);
    }

    static bool IsSelected(const CParmViewCoordinator* p) {
        const bool bSelected = (p->m_nFlags & nSelected) != 0;
        // The frame and the title view go with the selection.
        EXPECT_EQ((p->m_nStyle & CRectTracker::dottedLine) != 0, bSelected);
        EXPECT_EQ((p->m_pTitleView->m_nFlags & nSelected) != 0, bSelected);
        return bSelected;
    }

    std::unique_ptr<CClientDC> m_pDC;
};

// ---- Selection ------------------------------------------------------------------------------------

TEST_F(Mouse, ClicksSelectTheParameterViewCreatedLastAndTheControlKeyAddsToTheSelection) {
    // A (40, 40, 56, 56) and, created after it, B (48, 48, 64, 64) overlap in (48, 48, 56, 56).
    CParmViewCoordinator* pA = MakeParmView("001:001", 40, 40, {{0, 0}});
    CParmViewCoordinator* pB = MakeParmView("001:001", 48, 48, {{0, 0}});
    ASSERT_EQ(pA->m_rect, CRect(40, 40, 56, 56));
    struct Click {
        UINT nFlags;
        CPoint pt;
        const CParmViewCoordinator* pHit; // null: nothing hit, the key stays as it was
        bool bASelected, bBSelected;
    };
    const Click aClicks[] = {
        {0, {50, 50}, pB, false, true},         // the overlap: the later one
        {0, {42, 42}, pA, true, false},         // only A there: B loses its selection
        {MK_CONTROL, {50, 50}, pB, true, true}, // with the control key A keeps it
        {MK_CONTROL, {200, 150}, nullptr, true, true},
        {0, {200, 150}, nullptr, false, false},  // empty space without the key clears all
        {MK_CONTROL, {60, 60}, pB, false, true}, // only B there
        {MK_CONTROL, {41, 41}, pA, true, true},  // two control clicks: both selected
        {MK_CONTROL, {50, 50}, pB, true, true},
    };
    for (const Click& click : aClicks) {
        SCOPED_TRACE(testing::Message()
                     << "click at " << click.pt.x << ", " << click.pt.y << " flags " << click.nFlags);
        APPLKEY key;
        std::memset(&key, 0x5A, sizeof key);
        const int nResult = Head().GetMouseHit(click.nFlags, click.pt, key);
        if (click.pHit) {
            EXPECT_EQ(nResult, 1);
            EXPECT_STREQ(key.szSysAdr, "001:001");
            EXPECT_STREQ(key.szName, szType);
            EXPECT_STREQ(key.szMimic, szPage);
            EXPECT_EQ(PosOf(key), PosOf(click.pHit));
        } else {
            EXPECT_EQ(nResult, 0);
            APPLKEY untouched;
            std::memset(&untouched, 0x5A, sizeof untouched);
            EXPECT_EQ(std::memcmp(&key, &untouched, sizeof key), 0);
        }
        EXPECT_EQ(IsSelected(pA), click.bASelected);
        EXPECT_EQ(IsSelected(pB), click.bBSelected);
    }
    // The title view is a part of its parameter view for the mouse.
    APPLKEY key{};
    EXPECT_EQ(Head().GetMouseHit(0, pA->m_pTitleView->m_rect.TopLeft(), key), 1);
    EXPECT_EQ(PosOf(key), CPoint(40, 40));
    EXPECT_TRUE(IsSelected(pA));
    EXPECT_FALSE(IsSelected(pB));
}

TEST_F(Mouse, AClickWhereControllersOverlapNamesTheOneCreatedLast) {
    MakeParmView("001:001", 40, 40, {{0, 0}});
    CParmViewCoordinator* pOther = MakeParmView("001:002", 44, 44, {{0, 0}});
    APPLKEY key{};
    EXPECT_EQ(Head().GetMouseHit(0, CPoint(50, 50), key), 1);
    EXPECT_STREQ(key.szSysAdr, "001:002");
    EXPECT_EQ(PosOf(key), CPoint(44, 44));
    EXPECT_TRUE(IsSelected(pOther));
    EXPECT_EQ(Head().GetMouseHit(0, CPoint(42, 42), key), 1);
    EXPECT_STREQ(key.szSysAdr, "001:001");
    EXPECT_FALSE(IsSelected(pOther));
}

TEST_F(Mouse, AClickNamesTheParameterViewAsTheHostsKeyDidAlsoWhenItsFieldsFillTheirRoom) {
    // Key fields without a terminator are read within their size, and the key of a hit gives them
    // back whole, so the host's next call with it reaches the same parameter view.
    APPLKEY full = Key("", "", "", 40, 40);
    std::memcpy(full.szSysAdr, "001:0012", 8);
    std::memcpy(full.szName, "ABCDEFGHIJKLMN", 14);
    std::memcpy(full.szMimic, "MimicNameOf17Char", 17);
    ASSERT_GT(CreateKey(full), 0);
    Draw();
    APPLKEY key{};
    ASSERT_EQ(Head().GetMouseHit(0, CPoint(40, 40), key), 1);
    EXPECT_EQ(std::memcmp(&key, &full, sizeof key), 0);
    EXPECT_EQ(Head().GetParmCoordFlags(key) & nSelected, static_cast<int>(nSelected));
}

// ---- Whole parameter views ------------------------------------------------------------------------

TEST_F(Mouse, ADragAtAnExtremeZoomStaysDefined) {
    // At a ratio of 1e-30 the parameter view's rectangle converts to the ends of the coordinate range;
    // the drag compares where it started and ended in 64 bits (the difference overflowed an int).
    APPLKEY key = Key("001:001", "Pack-1", szPage, 0, 0);
    DERODEECT obj = SymbolDescription("Pack-1", szPage, 0, 1);
    obj.byParId2 = 2;
    obj.byParType = 255;
    obj.nPosX = 24;
    obj.nPosY = 112;
    std::memset(obj.aSymbols, 0, sizeof obj.aSymbols);
    ASSERT_EQ(Head().AddNewView(obj, key, 1, 1), 1); // the empty head takes the key at (0, 0)
    Head().SetLogicRatio(1e-30f, 1.0f);
    Head().NewScrollPos(CPoint(-8, 100));
    Head().SetMoveParmView(2);
    Head().SetMoveViews(2);
    const int nMoved = Drag(CPoint(-40, -40), CPoint(-40, -40));
    EXPECT_TRUE(nMoved == 0 || nMoved == 1);
    EXPECT_EQ(Head().GetParmCoordCount("001:001"), 1);
    EXPECT_EQ(Head().GetMinMimicSize().IsRectEmpty(), FALSE);
}

TEST_F(Mouse, DragsOfThreeUnitsOrLessAreClicks) {
    CParmViewCoordinator* pView = MakeParmView("001:001", 40, 40);
    CParmViewCoordinator* pRest = MakeParmView("001:002", 200, 150, {{0, 0}});
    CDerOdeect::m_bMoveParmView = 1;
    struct Case {
        CSize move;
        bool bMoves;
    };
    const Case aCases[] = {{{3, 3}, false}, {{-3, 2}, false}, {{0, -3}, false}, {{-3, -3}, false},
                           {{4, 0}, true},  {{0, -4}, true},  {{-2, 5}, true}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move.cx << ", " << c.move.cy);
        APPLKEY key{};
        ASSERT_EQ(Head().GetMouseHit(0, pView->m_rect.TopLeft() + CSize(5, 5), key), 1);
        ASSERT_EQ(Head().GetMouseHit(MK_CONTROL, pRest->m_rect.TopLeft() + CSize(5, 5), key), 1);
        Draw();
        pView->m_nFlags &= ~nMoved;
        const Geometry before = GeometryOf(*pView);
        const CPoint ptPress = pView->m_rect.TopLeft() + CSize(5, 5);

        EXPECT_EQ(Drag(ptPress, ptPress + c.move), c.bMoves ? 1 : 0);
        if (c.bMoves) {
            ExpectMovedBy(before, GeometryOf(*pView), c.move);
            EXPECT_EQ(pView->m_nFlags & (nSelected | nMoved), nSelected | nMoved);
        } else {
            ExpectUnmoved(before, GeometryOf(*pView));
            EXPECT_EQ(pView->m_nFlags & (nSelected | nMoved), 0u) << "a click deselects";
            EXPECT_EQ(pView->m_nStyle & CRectTracker::dottedLine, 0u);
        }
        // Either way the rest of the chain lost its selection and was drawn again.
        EXPECT_FALSE(IsSelected(pRest));
        EXPECT_EQ(pRest->m_bChanged, 0);
    }
}

// A drag of a whole parameter view; the press on the parameter view or on its title.
struct ParmViewDrag {
    const char* szName;
    float fRatio;
    CPoint ptScroll;
    bool bSelectFirst; // clicked before the drag: dotted frame
    bool bFramed;      // the parameter-view frame: solid frame
    bool bOnTitle;
    CPoint ptOrigin; // mimic units
    CSize move;      // window units
    CSize d;         // what that moves the parameter view by, in mimic units
};

void PrintTo(const ParmViewDrag& c, std::ostream* os) {
    *os << c.szName;
}

class MouseParmViewDrag : public Mouse, public testing::WithParamInterface<ParmViewDrag> {};

TEST_P(MouseParmViewDrag, MovesEverythingThatPlacesTheParameterViewByTheSameAmount) {
    const ParmViewDrag& c = GetParam();
    CParmViewCoordinator* pView = MakeParmView("001:001", static_cast<WORD>(c.ptOrigin.x),
                                               static_cast<WORD>(c.ptOrigin.y), {{0, 0}, {20, 0}, {4, 18}});
    MakeParmView("001:002", 10, 10, {{0, 0}}); // a second controller, further up the chain
    if (c.bOnTitle) {
        pView->m_pTitleView->SetTitle("Case 1");
        pView->m_bChanged = 1;
    }
    if (c.bFramed)
        Head().SetParmViewFrame(1, szType, szPage);
    ASSERT_EQ(Head().SetLogicRatio(c.fRatio, c.fRatio), 1);
    Head().NewScrollPos(c.ptScroll);
    Draw();
    CDerOdeect::m_bMoveParmView = 1;
    const float& f = c.fRatio;
    const auto client = [&](CPoint ptMimic) {
        return RealToLog(ptMimic, f, f) - CSize(c.ptScroll.x, c.ptScroll.y);
    };
    const CRect rcPressOn = c.bOnTitle ? pView->m_pTitleView->m_rect : pView->m_rect;
    CPoint ptPress = client(rcPressOn.TopLeft()) + CSize(2, 2);
    if (c.bSelectFirst) {
        APPLKEY key{};
        ASSERT_EQ(Head().GetMouseHit(0, ptPress, key), 1);
    }

    // Twice, so that nothing drifts from one drag to the next.
    for (int nDrag = 1; nDrag <= 2; ++nDrag) {
        SCOPED_TRACE(testing::Message() << "drag " << nDrag);
        const Geometry before = GeometryOf(*pView);
        const CRect rcToolBefore = ToolRect(pView->m_nToolId);
        CRect rcUpdate;
        ASSERT_EQ(Drag(ptPress, ptPress + c.move, MK_LBUTTON, &rcUpdate), 1);
        const Geometry after = GeometryOf(*pView);
        ExpectMovedBy(before, after, c.d);
        // The place it left is repainted, where the window shows it.
        CRect rcLeft = RealToLog(before.rcParmView, f, f) - c.ptScroll;
        EXPECT_EQ(rcUpdate | rcLeft, rcUpdate);
        EXPECT_EQ(pView->m_nFlags & (nSelected | nMoved), nSelected | nMoved);
        EXPECT_TRUE(IsSelected(pView));
        EXPECT_EQ(pView->m_bMoving, 0);

        // What the host reads back follows: the tool, the key of a click, the coordinates and the
        // view offsets.
        const CRect rcTool = ToolRect(pView->m_nToolId);
        EXPECT_EQ(rcTool, RealToLog(after.rcParmView, f, f) - c.ptScroll);
        EXPECT_NE(rcTool, rcToolBefore);
        APPLKEY key{};
        EXPECT_EQ(Head().GetMouseHit(0, client(after.rcParmView.TopLeft()) + CSize(1, 1), key), 1);
        EXPECT_STREQ(key.szSysAdr, "001:001");
        EXPECT_EQ(PosOf(key), CPoint(after.nPosX, after.nPosY));
        APPLKEY coord{};
        ASSERT_EQ(Head().GetNextParmCoord(coord, 0), 1);
        ASSERT_EQ(Head().GetNextParmCoord(coord, 0), 1);
        EXPECT_STREQ(coord.szSysAdr, "001:001");
        EXPECT_EQ(PosOf(coord), CPoint(after.nPosX, after.nPosY));
        EXPECT_EQ(ReportedOffsets(1), CSize(0, 0));
        EXPECT_EQ(ReportedOffsets(2), CSize(20, 0));
        EXPECT_EQ(ReportedOffsets(3), CSize(4, 18));
        Draw();
        ptPress += c.move;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, MouseParmViewDrag,
    testing::Values(
        ParmViewDrag{"Unselected", 1.0f, {0, 0}, false, false, false, {40, 50}, {30, 20}, {30, 20}},
        ParmViewDrag{"Selected", 1.0f, {0, 0}, true, false, false, {40, 50}, {30, 20}, {30, 20}},
        ParmViewDrag{"Framed", 1.0f, {0, 0}, false, true, false, {80, 50}, {-25, 7}, {-25, 7}},
        ParmViewDrag{"TitleScrolled", 1.0f, {15, 10}, true, false, true, {60, 70}, {30, 20}, {30, 20}},
        ParmViewDrag{"ZoomedScrolledSelectedFramed",
                     2.0f,
                     {30, 20},
                     true,
                     true,
                     false,
                     {200, 160},
                     {20, 10},
                     {40, 20}},
        ParmViewDrag{
            "ZoomedScrolledUnselected", 1.5f, {30, 15}, false, false, false, {210, 150}, {20, 10}, {30, 15}}),
    [](const testing::TestParamInfo<ParmViewDrag>& info) { return std::string(info.param.szName); });

TEST_F(Mouse, FlaggedParameterViewsCannotBeDraggedAndThePressGoesOn) {
    const struct {
        const char* szFlag;
        UINT nFlag;
    } aFlags[] = {{"warning", 0x40}, {"error", 0x800}, {"crossed out", 0x400}};
    for (const auto& flag : aFlags) {
        SCOPED_TRACE(flag.szFlag);
        // The flagged parameter view is the first of the list; the one behind it overlaps it.
        CParmViewCoordinator* pFlagged = MakeParmView("001:001", 40, 40, {{0, 0}});
        CParmViewCoordinator* pBehind = MakeParmView("001:001", 48, 48, {{0, 0}});
        ASSERT_EQ(Head().SetParmCoordFlags(Key("001:001", szType, szPage, 40, 40), flag.nFlag), 0u);
        Draw();
        CDerOdeect::m_bMoveParmView = 1;
        const Geometry flaggedBefore = GeometryOf(*pFlagged);
        const Geometry behindBefore = GeometryOf(*pBehind);

        EXPECT_EQ(Drag(CPoint(42, 42), CPoint(82, 62)), 0) << "only the flagged one is there";
        ExpectUnmoved(flaggedBefore, GeometryOf(*pFlagged));
        EXPECT_EQ(Drag(CPoint(50, 50), CPoint(90, 70)), 1);
        ExpectUnmoved(flaggedBefore, GeometryOf(*pFlagged));
        ExpectMovedBy(behindBefore, GeometryOf(*pBehind), CSize(40, 20));
        Head().DeleteAllViews(0);
    }
}

TEST_F(Mouse, TheSwitchesChooseWhatADragMoves) {
    CParmViewCoordinator* pView = MakeParmView("001:001", 40, 40);
    const struct {
        bool bParmView; // SetMoveParmView, else SetMoveViews
        int nArg;
        int bMoveParmView, bMoveViews;
    } aCalls[] = {{true, 1, 1, 0}, {false, 1, 0, 1}, {true, 1, 1, 0},  {false, 2, 1, 2},
                  {true, 0, 0, 2}, {false, 0, 0, 0}, {false, 1, 0, 1}, {true, 5, 5, 1}};
    for (const auto& call : aCalls) {
        call.bParmView ? Head().SetMoveParmView(call.nArg) : Head().SetMoveViews(call.nArg);
        EXPECT_EQ(CDerOdeect::m_bMoveParmView, call.bMoveParmView);
        EXPECT_EQ(CDerOdeect::m_bMoveViews, call.bMoveViews);
    }

    // Both set: whole parameter views are dragged.
    Head().SetMoveParmView(1);
    Head().SetMoveViews(2);
    Geometry before = GeometryOf(*pView);
    EXPECT_EQ(Drag(CPoint(45, 45), CPoint(65, 55)), 1);
    ExpectMovedBy(before, GeometryOf(*pView), CSize(20, 10));

    // Only single views: the second view leaves the parameter view's place as it was.
    Head().SetMoveViews(1);
    before = GeometryOf(*pView);
    EXPECT_EQ(Drag(CPoint(85, 55), CPoint(95, 65)), 1);
    EXPECT_EQ(pView->m_nPosX, before.nPosX);
    EXPECT_EQ(pView->m_pFirstView->Next()->m_rect, before.viewRects[1] + CPoint(10, 10));

    // Neither: the press is not taken and the drag stays in the queue for the host.
    Head().SetMoveViews(0);
    before = GeometryOf(*pView);
    PostDrag(CPoint(65, 55), CPoint(85, 75));
    EXPECT_EQ(Head().Moving(&wnd, MK_LBUTTON, CPoint(65, 55), m_pDC.get()), 0);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, wnd.GetSafeHwnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    PlatformDispatchPending();
    ExpectUnmoved(before, GeometryOf(*pView));
}

TEST_F(Mouse, EscapeHalfWayCancelsADrag) {
    CParmViewCoordinator* pView = MakeParmView("001:001", 40, 40);
    for (const bool bSingleView : {false, true}) {
        SCOPED_TRACE(bSingleView ? "single view" : "parameter view");
        Head().SetMoveParmView(bSingleView ? 0 : 1);
        Head().SetMoveViews(bSingleView ? 1 : 0);
        const Geometry before = GeometryOf(*pView);
        Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(80, 70));
        ASSERT_TRUE(wnd.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0)); // in the order the user pressed it
        Post(WM_MOUSEMOVE, MK_LBUTTON, CPoint(120, 90));
        Post(WM_LBUTTONUP, 0, CPoint(120, 90));
        EXPECT_EQ(Head().Moving(&wnd, MK_LBUTTON, CPoint(45, 45), m_pDC.get()), 0);
        PlatformDispatchPending();
        ExpectUnmoved(before, GeometryOf(*pView));
        EXPECT_EQ(pView->m_nFlags & nMoved, 0u);
        EXPECT_EQ(pView->m_bMoving, 0);
        EXPECT_EQ(ViewAccess::bTracking(*pView->m_pFirstView), 0);
    }
}

// ---- Single views ---------------------------------------------------------------------------------

struct ViewDrag {
    const char* szName;
    BYTE byViewNo;
    bool bSnap;
    CSize target;   // where the drag leaves the view, as its offset from the origin
    CSize expected; // where the view comes to rest
    float fRatio = 1.0f;
    CPoint ptScroll = {0, 0};
};

void PrintTo(const ViewDrag& c, std::ostream* os) {
    *os << c.szName;
}

class MouseViewDrag : public Mouse, public testing::WithParamInterface<ViewDrag> {};

TEST_P(MouseViewDrag, ADroppedViewStaysInsideItsParameterViewAndSnapsToTheGrid) {
    const ViewDrag& c = GetParam();
    CParmViewCoordinator* pView = MakeParmView("001:001", 100, 80, {{0, 0}, {32, 0}});
    if (c.bSnap) {
        KIVPARID id{};
        SetField(id.szSysAdr, CString("001:001"));
        id.byParId1 = c.byViewNo;
        id.byParId2 = 1;
        id.byParId3 = 1;
        ASSERT_EQ(Head().SetParmFlags(id, 0x1), 0u);
    }
    ASSERT_EQ(Head().SetLogicRatio(c.fRatio, c.fRatio), 1);
    Head().NewScrollPos(c.ptScroll);
    Draw();
    CObjView* pDragged = c.byViewNo == 1 ? pView->m_pFirstView : pView->m_pFirstView->Next();
    ASSERT_EQ((pDragged->m_nFlags & 0x1) != 0, c.bSnap);
    const Geometry before = GeometryOf(*pView);
    const CRect rcBefore = pDragged->m_rect;
    const CSize offsetBefore(pDragged->m_nOffsetX, pDragged->m_nOffsetY);
    Head().SetMoveViews(1);

    const float& f = c.fRatio;
    const CPoint ptPress =
        RealToLog(rcBefore.TopLeft(), f, f) - CSize(c.ptScroll.x, c.ptScroll.y) + CSize(3, 3);
    const CSize mimicMove = c.target - offsetBefore;
    const CSize move(static_cast<int>(mimicMove.cx / f), static_cast<int>(mimicMove.cy / f));
    CRect rcUpdate;
    EXPECT_EQ(Drag(ptPress, ptPress + move, MK_LBUTTON, &rcUpdate), 1);

    EXPECT_EQ(rcUpdate | (RealToLog(rcBefore, f, f) - c.ptScroll), rcUpdate)
        << "the place it left is repainted";
    EXPECT_EQ(CSize(pDragged->m_nOffsetX, pDragged->m_nOffsetY), c.expected);
    EXPECT_EQ(pDragged->m_rect, CRect(pDragged->m_ptOrigin + c.expected, rcBefore.Size())) << "size kept";
    EXPECT_EQ(pDragged->m_ptOrigin, before.viewOrigins[c.byViewNo - 1u]);
    EXPECT_EQ(ReportedOffsets(c.byViewNo), c.expected);
    EXPECT_EQ(ViewAccess::bTracking(*pDragged), 0);
    // The parameter view keeps its place, and so does its title view; its rectangle holds the views.
    EXPECT_EQ(pView->m_nPosX, before.nPosX);
    EXPECT_EQ(pView->m_nPosY, before.nPosY);
    EXPECT_EQ(pView->m_pTitleView->m_ptOrigin, before.ptTitleOrigin);
    EXPECT_EQ(pView->m_rect, pView->m_pFirstView->GetChainRect(CRect(pView->m_rect.TopLeft(), CSize(1, 1))));
    EXPECT_EQ(ToolRect(pView->m_nToolId), RealToLog(pView->m_rect, f, f) - c.ptScroll);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, MouseViewDrag,
    testing::Values(ViewDrag{"LeftOfTheOrigin", 2, false, {-40, 6}, {0, 6}},
                    ViewDrag{"AboveTheOrigin", 2, false, {25, -30}, {25, 0}},
                    ViewDrag{"FirstViewWithoutSnap", 1, false, {25, 9}, {25, 9}},
                    ViewDrag{"FiveRightOfAGridLine", 2, true, {37, 0}, {32, 0}},
                    ViewDrag{"EightRightOfAGridLine", 2, true, {40, 0}, {48, 0}},
                    ViewDrag{"BothAxes", 2, true, {21, 24}, {16, 32}},
                    ViewDrag{"LeftOfTheOriginWithSnap", 2, true, {-10, 3}, {0, 0}},
                    ViewDrag{"FirstViewBackToTheOrigin", 1, true, {25, 9}, {0, 0}},
                    ViewDrag{"Scrolled", 2, false, {50, 12}, {50, 12}, 1.0f, {15, 10}},
                    ViewDrag{"ZoomedAndScrolled", 2, false, {52, 14}, {52, 14}, 2.0f, {10, 20}}),
    [](const testing::TestParamInfo<ViewDrag>& info) { return std::string(info.param.szName); });

TEST_F(Mouse, APictureViewMovesOnlyWithItsParameterView) {
    // The first view is a picture (without a file: the unit square at the origin), the second a
    // symbol beside it.
    const APPLKEY key = Key("001:001", szType, szPage, 100, 80);
    ASSERT_EQ(CreateKey(key), 1);
    CParmViewCoordinator* pView = FirstParmView();
    auto* pPicture = new CApplPicView(100, 80, nullptr);
    pPicture->m_byViewNo = 1;
    pView->m_pFirstView = pPicture;
    DERODEECT symbol = SymbolDescription(szType, szPage, 2, 2);
    symbol.nPosX = 8;
    ASSERT_EQ(Add(symbol, key), 2);
    Draw();
    ASSERT_EQ(pPicture->m_rect, CRect(100, 80, 101, 81));
    Head().SetMoveViews(1);
    const Geometry before = GeometryOf(*pView);

    EXPECT_EQ(Drag(CPoint(100, 80), CPoint(130, 100)), 0) << "only the picture is there";
    ExpectUnmoved(before, GeometryOf(*pView));
    EXPECT_EQ(ViewAccess::bTracking(*pPicture), 0);

    // With its parameter view it goes along, origin and all.
    Head().SetMoveParmView(1);
    EXPECT_EQ(Drag(CPoint(100, 80), CPoint(130, 100)), 1);
    ExpectMovedBy(before, GeometryOf(*pView), CSize(30, 20));
    EXPECT_EQ(pPicture->m_ptOrigin, CPoint(130, 100));
    EXPECT_EQ(CSize(pPicture->m_nOffsetX, pPicture->m_nOffsetY), CSize(0, 0));
}

TEST_F(Mouse, APressOnAPictureGoesOnToTheViewsBehindIt) {
    // The rule is the kind's: here a symbol view under the picture's kind code, as large as a
    // picture can be, with the second view on its right half.
    CParmViewCoordinator* pView = MakeParmView("001:001", 100, 80, {{0, 0}, {8, 0}});
    CObjView* pPicture = pView->m_pFirstView;
    ViewAccess::nKind(*pPicture) = nKindPicture;
    Head().SetMoveViews(1);
    const Geometry before = GeometryOf(*pView);

    EXPECT_EQ(Drag(CPoint(103, 83), CPoint(133, 103)), 0) << "only the picture is there";
    ExpectUnmoved(before, GeometryOf(*pView));
    EXPECT_EQ(Drag(CPoint(110, 83), CPoint(140, 103)), 1);
    EXPECT_EQ(pPicture->m_rect, before.viewRects[0]);
    EXPECT_EQ(pView->m_pFirstView->Next()->m_rect, before.viewRects[1] + CPoint(30, 20));
}

// ---- The host's calls during a drag ---------------------------------------------------------------

// The host's window procedure, to which the tracker's modal loop hands the messages it does not handle
// itself: a WM_APP makes the host call into the library.
class HostWindowProcedure {
public:
    HostWindowProcedure(CWnd& wnd, std::function<int()> call)
        : m_call(std::move(call)), m_subclass(wnd.GetSafeHwnd(), &Proc) {
        s_pActive = this;
    }
    ~HostWindowProcedure() { s_pActive = nullptr; }
    HostWindowProcedure(const HostWindowProcedure&) = delete;
    HostWindowProcedure& operator=(const HostWindowProcedure&) = delete;

    int nCalls = 0;
    int nResult = 0; // of the last call

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        HostWindowProcedure* pSelf = s_pActive;
        if (message == WM_APP) {
            ++pSelf->nCalls;
            pSelf->nResult = pSelf->m_call();
            return 0;
        }
        return pSelf->m_subclass.CallPrevious(hWnd, message, wParam, lParam);
    }

    static inline HostWindowProcedure* s_pActive = nullptr;
    std::function<int()> m_call;
    WindowSubclass m_subclass;
};

TEST_F(Mouse, WhateverTheHostCallsDuringADragNoFreedObjectIsTouched) {
    // A on Page1, and B on Page2 behind it in the list; the press lies on B's second view.
    const APPLKEY keyA = Key("001:001", szType, szPage, 40, 40);
    const APPLKEY keyB = Key("001:001", szType, "Page2", 120, 60);
    const CPoint ptPress(145, 65);
    const CSize move(30, 20);
    struct Case {
        const char* szWhat;
        std::function<int()> call;
        int anCallResult[2]; // dragging the parameter view, a single view
        bool bDragEnds;      // what the drag held is gone: it ends, having moved nothing
    };
    const auto modifyB = [] {
        DERODEECT obj = SymbolDescription(szType, "Page2", 2, 2);
        obj.nPosX = 20;
        return obj;
    };
    const Case aCases[] = {
        {"DeleteParmCoord of the dragged parameter view",
         [&] { return Head().DeleteParmCoord(keyB, nullptr); },
         {0, 0},
         false},
        // Passed on the way to B, A is held by the drag of a single view.
        {"DeleteParmCoord of the one in front",
         [&] { return Head().DeleteParmCoord(keyA, nullptr); },
         {1, 0},
         false},
        {"ModifyView of a dragged view",
         [&] {
             DERODEECT obj = modifyB();
             return Head().ModifyView(obj, "001:001");
         },
         {-1, -1},
         false},
        {"WM_NCDESTROY relayed",
         [&] {
             MSG msg{wnd.GetSafeHwnd(), WM_NCDESTROY, 0, 0, 0, {0, 0}};
             return Head().RelayEvent(&msg);
         },
         {1, 1},
         false},
        {"DeleteAllViews(0)", [&] { return Head().DeleteAllViews(0); }, {1, 1}, true},
        {"DeleteAllViews(1)", [&] { return Head().DeleteAllViews(1); }, {1, 1}, true},
        {"a page change",
         [&] {
             const int nResult = Head().DeleteAllViews(0);
             MakeParmView("001:003", 200, 150, {{0, 0}});
             return nResult;
         },
         {1, 1},
         true},
        {"the head deleted",
         [&] {
             m_pHead.reset();
             return 1;
         },
         {1, 1},
         true},
    };
    for (const bool bSingleView : {false, true}) {
        for (const Case& c : aCases) {
            SCOPED_TRACE(testing::Message()
                         << c.szWhat << (bSingleView ? ", single view" : ", parameter view"));
            Head().DeleteAllViews(0);
            MakeParmView("001:001", 40, 40);
            CParmViewCoordinator* pB = MakeParmView("001:001", 120, 60, {{0, 0}, {20, 0}}, "Page2");
            const CRect rcDragged = pB->m_pFirstView->Next()->m_rect;
            Head().SetMoveParmView(bSingleView ? 0 : 1);
            Head().SetMoveViews(bSingleView ? 1 : 0);

            HostWindowProcedure host(wnd, c.call);
            Post(WM_MOUSEMOVE, MK_LBUTTON, ptPress + CSize(move.cx / 2, move.cy / 2));
            ASSERT_TRUE(wnd.PostMessage(WM_APP, 0, 0));
            Post(WM_MOUSEMOVE, MK_LBUTTON, ptPress + move);
            Post(WM_LBUTTONUP, 0, ptPress + move);
            CDerOdeect& head = Head();
            const int nMoved = head.Moving(&wnd, MK_LBUTTON, ptPress, m_pDC.get());
            PlatformDispatchPending();
            ASSERT_EQ(host.nCalls, 1);
            EXPECT_EQ(host.nResult, c.anCallResult[bSingleView ? 1 : 0]);
            EXPECT_EQ(nMoved, c.bDragEnds ? 0 : 1);
            if (!m_pHead) {
                m_pHead = std::make_unique<CDerOdeect>(&wnd); // the host's next page
                continue;
            }
            if (!c.bDragEnds) {
                EXPECT_EQ(pB->m_pFirstView->Next()->m_rect, rcDragged + CPoint(move.cx, move.cy));
            }
            for (const CParmViewCoordinator* p : AllParmViews(Head())) {
                EXPECT_EQ(p->m_bMoving, 0);
                for (const CObjView* pView = p->m_pFirstView; pView; pView = pView->Next())
                    EXPECT_EQ(ViewAccess::bTracking(*pView), 0);
            }
            Draw();
        }
    }
}

// ---- Test sequences -------------------------------------------------------------------------------

TEST_F(Mouse, TestSequencesStepEveryViewOrAboutOneParameterViewInFive) {
    MakeParmView("001:001", 20, 20);
    ASSERT_GT(CreateKey(Key("001:001", szType, szPage, 100, 20)), 0); // no views
    Draw();
    for (int i = 0; i < 30; ++i)
        MakeParmView("001:002", static_cast<WORD>(20 + (i % 10) * 40), static_cast<WORD>(60 + (i / 10) * 30),
                     {{0, 0}});
    const std::vector<CParmViewCoordinator*> all = AllParmViews(Head());
    const auto rectOf = [](CParmViewCoordinator* p, bool bViews) {
        CRect rc(0, 0, 0, 0);
        if (bViews && p->m_pFirstView)
            rc = p->m_pFirstView->GetChainRect(rc);
        return rc | p->m_pTitleView->m_rect;
    };

    Draw();
    CRect rcAll(0, 0, 0, 0);
    for (CParmViewCoordinator* p : all)
        rcAll |= rectOf(p, true);
    EXPECT_EQ(Head().TestViewSequences(&wnd, 0), rcAll);
    for (CParmViewCoordinator* p : all) {
        EXPECT_EQ(p->m_bChanged, p->m_pFirstView ? 1 : 0);
        for (CObjView* pObj = p->m_pFirstView; pObj; pObj = pObj->Next()) {
            EXPECT_EQ(ViewAccess::bTestMode(*pObj), 1);
            EXPECT_EQ(*pObj->Cell(), 0.0f);
        }
    }

    for (const unsigned nSeed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        Draw();
        std::srand(nSeed);
        const CRect rc = Head().TestViewSequences(&wnd, 3);
        // The same draws again: one for every parameter view with views, in chain order.
        std::srand(nSeed);
        CRect rcExpected(0, 0, 0, 0);
        int nStepped = 0;
        for (CParmViewCoordinator* p : all) {
            const bool bStepped = p->m_pFirstView && std::rand() / (RAND_MAX + 1.0) * 32768 < 6500;
            EXPECT_EQ(p->m_bChanged, bStepped ? 1 : 0);
            rcExpected |= rectOf(p, bStepped);
            nStepped += bStepped;
        }
        EXPECT_EQ(rc, rcExpected);
        EXPECT_GT(nStepped, 0);
        EXPECT_LT(nStepped, 31 / 2);
    }
}

// ---- Long chains ----------------------------------------------------------------------------------

TEST_F(Mouse, LongChainsAndListsAreWalkedWithoutRecursion) {
    constexpr int nCount = 10000;
    // A chain of controllers, built from its end, each with a parameter view without views.
    CDerOdeect* pLast = &Head();
    for (int n = 1; n <= nCount; ++n) {
        APPLKEY key = NumberedKey(n);
        key.nPosX = static_cast<WORD>(10 + 2 * (n % 100)); // apart from the title views' unit squares
        key.nPosY = static_cast<WORD>(10 + 2 * (n / 100));
        ASSERT_GT(pLast->Create(key), 0);
        if (CDerOdeect* pNext = ChainReader::Next(*pLast))
            pLast = pNext;
    }
    // And a long list of parameter views in the last controller, all over one place.
    const APPLKEY lastKey = NumberedKey(nCount);
    for (int n = 1; n < nCount; ++n) {
        APPLKEY key = Key(lastKey.szSysAdr, szType, szPage, static_cast<WORD>(1000 + n % 100),
                          static_cast<WORD>(1000 + n / 100));
        ASSERT_GT(pLast->Create(key), 0);
    }
    const std::vector<CParmViewCoordinator*> all = AllParmViews(Head());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(2 * nCount - 1));
    for (auto it = all.begin() + nCount - 1; it != all.end(); ++it)
        (*it)->m_rect = CRect(300, 200, 340, 240);
    Draw();

    APPLKEY key{};
    EXPECT_EQ(Head().GetMouseHit(0, CPoint(310, 210), key), 1);
    EXPECT_STREQ(key.szSysAdr, lastKey.szSysAdr);
    EXPECT_EQ(PosOf(key), PosOf(all.back())) << "the one created last";
    EXPECT_EQ(Head().GetMouseHit(0, CPoint(12, 10), key), 1);
    EXPECT_STREQ(key.szSysAdr, NumberedKey(1).szSysAdr);
    EXPECT_EQ(Head().GetSelParmCoordCount("255:255"), 1);

    // A drag takes the first parameter view of the list that holds the press.
    Head().SetMoveParmView(1);
    CParmViewCoordinator* pFirstOfList = all[nCount - 1];
    EXPECT_EQ(Drag(CPoint(310, 210), CPoint(330, 220)), 1);
    EXPECT_EQ(pFirstOfList->m_rect, CRect(320, 210, 360, 250));
    EXPECT_EQ(Head().GetMouseHit(0, CPoint(350, 245), key), 1);
    EXPECT_EQ(PosOf(key), CPoint(320, 210));
    Head().SetMoveViews(1);
    EXPECT_EQ(Drag(CPoint(310, 210), CPoint(330, 230)), 0) << "no views to drag";
    EXPECT_FALSE(Head().TestViewSequences(&wnd, 0).IsRectEmpty()) << "the title views";

    // The walks are what this test is about: the control goes before the chain, so that twenty
    // thousand tools are not taken out of it one by one.
    delete CDerOdeect::m_pToolTip;
    CDerOdeect::m_pToolTip = nullptr;
}

} // namespace
