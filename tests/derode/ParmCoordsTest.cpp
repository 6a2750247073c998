// Parameter coordinates and flags on a mimic: counting, the walk, deleting parameter views and the
// controllers they leave empty, titles, and the end states of parameter-view and parameter flags.
#include "LiveMimic.h"
#include "ViewAccess.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using ParmCoords = MimicWindowTest;

constexpr const char* kType = "CaseCtl-2";

// Parameter view i of a controller: on "Page1", 40 units apart.
APPLKEY Coord(const char* pszSysAdr, int i) {
    return Key(pszSysAdr, kType, "Page1", static_cast<WORD>(10 + 40 * i), 10);
}

const char* const kAddresses[] = {"001:001", "001:002", "001:003", "001:004", "001:005",
                                  "001:006", "001:007", "001:008", "001:009", "001:010"};

// Controllers kAddresses[0], [1], ... with the given numbers of parameter views, each parameter view
// with one symbol view of parameter 1; a controller with none is made by CreateDerOde.
void Build(CDerOdeect& head, const std::vector<int>& parmViewCounts) {
    for (std::size_t n = 0; n < parmViewCounts.size(); ++n) {
        if (parmViewCounts[n] == 0) {
            ASSERT_GT(head.CreateDerOde(Key(kAddresses[n], kType)), 0);
        }
        for (int i = 0; i < parmViewCounts[n]; ++i)
            AddViews(head, Coord(kAddresses[n], i), 0, {1});
    }
}

std::string CoordText(const APPLKEY& key) {
    return std::string(key.szSysAdr, strnlen(key.szSysAdr, sizeof key.szSysAdr)) + " " +
           std::string(key.szName, strnlen(key.szName, sizeof key.szName)) + " " +
           std::string(key.szMimic, strnlen(key.szMimic, sizeof key.szMimic)) + " " +
           std::to_string(key.nPosX) + "," + std::to_string(key.nPosY);
}

// One whole walk: the coordinates it delivers after the start call, until the call that returns 0.
std::vector<std::string> Walk(CDerOdeect& head, WORD nMask) {
    APPLKEY key{};
    EXPECT_EQ(head.GetNextParmCoord(key, nMask), 1);
    std::vector<std::string> coords;
    while (coords.size() < 1000 && head.GetNextParmCoord(key, nMask) == 1)
        coords.push_back(CoordText(key));
    return coords;
}

std::vector<std::string> Addresses(CDerOdeect& head) {
    std::vector<std::string> addresses;
    for (const CDerOdeect* p = &head; p; p = ChainReader::Next(*p))
        addresses.emplace_back(static_cast<const char*>(ChainReader::SysAdr(*p)));
    return addresses;
}

// Marks every parameter view, view and title view of the chain as drawn.
void ClearMarks(CDerOdeect& head) {
    for (CDerOdeect* p = &head; p; p = ChainReader::Next(*p))
        for (CParmViewCoordinator* pView = ElementReader::First(*p); pView; pView = pView->m_pNext) {
            pView->m_bChanged = 0;
            for (CObjView* pObjView : ViewsOf(*pView))
                pObjView->m_bChanged = 0;
            if (pView->m_pTitleView)
                pView->m_pTitleView->m_bChanged = 0;
        }
}

bool IsMarked(const CParmViewCoordinator& parmView) {
    if (!parmView.m_bChanged || (parmView.m_pTitleView && !parmView.m_pTitleView->m_bChanged))
        return false;
    for (CObjView* pView : ViewsOf(parmView))
        if (!pView->m_bChanged)
            return false;
    return true;
}

} // namespace

TEST_F(ParmCoords, CountsTakeOneAddressOrEveryController) {
    CDerOdeect head(&wnd);
    Build(head, {2, 3});
    const std::pair<const char*, int> cases[] = {{"255:255", 5}, {"001:002", 3}, {"001:001", 2},
                                                 {"009:009", 0}, {"255:25", 0},  {"", 0}};
    for (const auto& [pszSysAdr, nCount] : cases) {
        EXPECT_EQ(head.GetParmCoordCount(pszSysAdr), nCount) << pszSysAdr;
        EXPECT_EQ(head.GetSelParmCoordCount(pszSysAdr), 0)
            << "fresh parameter views (0x102) are not selected";
    }

    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:002", 1), 0x20), 0u);
    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:001", 0), 0x24), 0u);
    EXPECT_EQ(head.GetSelParmCoordCount("255:255"), 2);
    EXPECT_EQ(head.GetSelParmCoordCount("001:002"), 1);
    EXPECT_EQ(head.GetParmCoordCount("255:255"), 5);
}

TEST_F(ParmCoords, TheStartCallMarksTheKeyAndTheWalkDeliversTheCoordinatesInChainOrder) {
    CDerOdeect head(&wnd);
    Build(head, {2, 1});
    APPLKEY key{};
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    APPLKEY started{};
    started.szSysAdr[0] = '2';
    EXPECT_EQ(std::memcmp(&key, &started, sizeof key), 0) << "only the first byte changes";

    const APPLKEY expected[] = {Coord("001:001", 0), Coord("001:001", 1), Coord("001:002", 0)};
    for (const APPLKEY& coord : expected) {
        ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
        EXPECT_EQ(std::memcmp(&key, &coord, sizeof key), 0) << CoordText(key) << " for " << CoordText(coord);
    }
    EXPECT_EQ(head.GetNextParmCoord(key, 0), 0);
    EXPECT_EQ(head.GetNextParmCoord(key, 0), 0) << "the walk stays at its end";
}

TEST_F(ParmCoords, EveryWalkDeliversEachCoordinateExactlyOnce) {
    // Parameter views with an even number in chain order carry the warning flag.
    struct Case {
        std::vector<int> parmViewCounts;
        WORD nMask;
    };
    const Case cases[] = {
        {{3}, 0},    // one controller: its parameter views, although the start had no successor
        {{3}, 0x40}, //
        {{0}, 0},    // nothing to deliver
        {{2, 1}, 0}, //
        {{3, 0, 1, 2, 0, 0, 4, 1, 0, 2}, 0},
        {{3, 0, 1, 2, 0, 0, 4, 1, 0, 2}, 0x40},
        {{3, 0, 1, 2, 0, 0, 4, 1, 0, 2}, 0x140}, // any common bit: every parameter view
        {{3, 0, 1, 2, 0, 0, 4, 1, 0, 2}, 0x800}, // none
        {{0, 0, 5}, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.nMask) + ", " + std::to_string(c.parmViewCounts.size()) +
                     " controllers");
        auto pHead = std::make_unique<CDerOdeect>(&wnd);
        Build(*pHead, c.parmViewCounts);
        std::vector<std::string> expected;
        int nNumber = 0;
        for (std::size_t n = 0; n < c.parmViewCounts.size(); ++n)
            for (int i = 0; i < c.parmViewCounts[n]; ++i, ++nNumber) {
                const APPLKEY coord = Coord(kAddresses[n], i);
                const bool bWarned = nNumber % 2 == 0;
                if (bWarned) {
                    ASSERT_EQ(pHead->SetParmCoordFlags(coord, 0x40), 0u);
                }
                const int nFlags = bWarned ? 0x140 : 0x102;
                if (c.nMask == 0 || (c.nMask & nFlags))
                    expected.push_back(CoordText(coord));
            }
        EXPECT_EQ(Walk(*pHead, c.nMask), expected);
        EXPECT_EQ(Walk(*pHead, c.nMask), expected) << "a second walk";
    }
}

TEST_F(ParmCoords, StartingAgainRestartsEveryController) {
    CDerOdeect head(&wnd);
    Build(head, {2, 2});
    APPLKEY key{};
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    EXPECT_EQ(CoordText(key), CoordText(Coord("001:002", 0)));
    EXPECT_EQ(Walk(head, 0).size(), 4u);
}

TEST_F(ParmCoords, DeletionsUnlinkTheControllersLeftWithoutParameterViews) {
    CDerOdeect head(&wnd);
    Build(head, {1, 0, 0, 2, 1}); // 001:002 and 001:003 have no parameter views
    ASSERT_EQ(Tip()->GetToolCount(), 4);
    struct Step {
        APPLKEY key;
        int nResult;
        std::vector<std::string> chain; // afterwards
        int nParmViews;                 // of all controllers afterwards
    };
    const std::vector<std::string> all = {"001:001", "001:002", "001:003", "001:004", "001:005"};
    const Step steps[] = {
        {Key("001:004", "ColdRoom", "Page1", 10, 10), 0, all, 4}, // the address's other type name
        {Key("001:004", kType, "Page2", 10, 10), 0, all, 4},      // no such parameter view
        {Key("009:009", kType, "Page1", 10, 10), 0, all, 4},      // no such controller
        {Key("001:002", kType, "Page1", 10, 10), 0, all, 4},      // a controller without parameter views
        // The owner keeps one; the two empty controllers in front of it go.
        {Coord("001:004", 0), 1, {"001:001", "001:004", "001:005"}, 3},
        {Coord("001:004", 0), 0, {"001:001", "001:004", "001:005"}, 3}, // gone already
        {Coord("001:004", 1), 1, {"001:001", "001:005"}, 2},
        {Coord("001:001", 0), 1, {"001:001", "001:005"}, 1}, // the called element stays, emptied
        {Coord("001:005", 0), 1, {"001:001"}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(CoordText(step.key));
        EXPECT_EQ(head.DeleteParmCoord(step.key, nullptr), step.nResult);
        EXPECT_EQ(Addresses(head), step.chain);
        EXPECT_EQ(head.GetParmCoordCount("255:255"), step.nParmViews);
    }
    EXPECT_EQ(Tip(), nullptr) << "the last controller destroyed saw the control without tools";
}

TEST_F(ParmCoords, DeletingTheFirstOrALaterParameterViewRemovesItsToolAndRestartsTheWalk) {
    CDerOdeect head(&wnd);
    Build(head, {3});
    APPLKEY key{};
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);

    const int nSecondTool = ElementReader::ParmView(head, 1)->m_nToolId;
    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 1), nullptr), 1);
    EXPECT_EQ(ElementReader::Cursor(head), ElementReader::First(head));
    EXPECT_EQ(Tip()->GetToolCount(), 2);
    EXPECT_FALSE(HasTool(Tip(), &wnd, static_cast<UINT>(nSecondTool)));
    EXPECT_EQ(Walk(head, 0),
              (std::vector<std::string>{CoordText(Coord("001:001", 0)), CoordText(Coord("001:001", 2))}));

    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 0), nullptr), 1);
    EXPECT_EQ(Walk(head, 0), std::vector<std::string>{CoordText(Coord("001:001", 2))});
    EXPECT_EQ(Tip()->GetToolCount(), 1);
}

TEST_F(ParmCoords, AParameterViewBeingDraggedInFrontStopsTheDeletion) {
    CDerOdeect head(&wnd);
    Build(head, {3});
    ElementReader::ParmView(head, 1)->m_bMoving = 1;
    APPLKEY key{};
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);

    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 2), nullptr), 0);
    EXPECT_EQ(ElementReader::ParmViewCount(head), 3);
    EXPECT_EQ(Tip()->GetToolCount(), 2) << "the tools go before the walk meets the drag";
    EXPECT_EQ(ElementReader::Cursor(head), ElementReader::First(head));

    // The one being dragged stays itself, with its tool, and so does the first when it is dragged.
    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 1), nullptr), 0);
    EXPECT_EQ(ElementReader::ParmViewCount(head), 3);
    EXPECT_EQ(Tip()->GetToolCount(), 2);
    ElementReader::ParmView(head, 0)->m_bMoving = 1;
    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 0), nullptr), 0);
    EXPECT_EQ(ElementReader::ParmViewCount(head), 3);
    EXPECT_EQ(Tip()->GetToolCount(), 2);

    // Once the drag is through, it goes.
    ElementReader::ParmView(head, 0)->m_bMoving = 0;
    ElementReader::ParmView(head, 1)->m_bMoving = 0;
    EXPECT_EQ(head.DeleteParmCoord(Coord("001:001", 1), nullptr), 1);
    EXPECT_EQ(ElementReader::ParmViewCount(head), 2);
}

TEST_F(ParmCoords, TitlesAreReadByAddressAndSetByAddressAndTypeName) {
    CDerOdeect head(&wnd);
    Build(head, {2, 1});
    const APPLKEY coord = Coord("001:001", 1);
    ClearMarks(head);
    EXPECT_EQ(head.SetParmCoordTitle(coord, "Cold room 1"), 1);
    CParmViewCoordinator* pView = ElementReader::ParmView(head, 1);
    EXPECT_TRUE(pView->m_bChanged);
    EXPECT_TRUE(pView->m_pTitleView->m_bChanged);
    EXPECT_FALSE(ElementReader::ParmView(head, 0)->m_bChanged);
    EXPECT_EQ(head.GetParmCoordTitle(coord), "Cold room 1");
    EXPECT_EQ(head.GetParmCoordTitle(Coord("001:001", 0)), "");

    APPLKEY otherName = coord;
    std::strcpy(otherName.szName, "ColdRoom");
    EXPECT_EQ(head.SetParmCoordTitle(otherName, "Freezer"), 0);
    EXPECT_EQ(head.GetParmCoordTitle(otherName), "Cold room 1") << "reading compares the address only";

    EXPECT_EQ(head.SetParmCoordTitle(Coord("001:002", 0), "Freezer"), 1);
    EXPECT_EQ(head.GetParmCoordTitle(Coord("001:002", 0)), "Freezer");
    EXPECT_EQ(head.SetParmCoordTitle(Coord("001:002", 5), "Freezer"), 0);
    EXPECT_EQ(head.GetParmCoordTitle(Coord("001:002", 5)), "");
    EXPECT_EQ(head.SetParmCoordTitle(Coord("009:009", 0), "Freezer"), 0);
    EXPECT_EQ(head.GetParmCoordTitle(Coord("009:009", 0)), "");

    // Without a title view there is no title to set.
    delete pView->m_pTitleView;
    pView->m_pTitleView = nullptr;
    EXPECT_EQ(head.SetParmCoordTitle(coord, "Freezer"), 0);
    EXPECT_EQ(head.GetParmCoordTitle(coord), "");
}

TEST_F(ParmCoords, ParameterViewFlagsEndInTheirStates) {
    struct Case {
        std::vector<UINT> flags; // set in this order on a fresh parameter view
        int nFlags;              // afterwards
        bool bHatched;           // tracker style with a hatched interior
    };
    const Case cases[] = {
        {{0x40}, 0x140, false},        // warning
        {{0x40, 0}, 0x140, false},     // warning and error hold until a new warning or error
        {{0x40, 0x800}, 0x900, false}, //
        {{0x800, 0x24}, 0x900, true},  // the hatch follows all the same
        {{0x20}, 0x120, false},        // selected
        {{0x20, 0}, 0x120, false},     // the selection is never cleared here
        {{0x20, 0x840}, 0x960, false}, //
        {{0}, 0x100, false},           //
        {{0x4}, 0x104, true},          // stored, with a hatched interior
        {{0x4, 0}, 0x100, false},      //
        {{0x4, 0x8}, 0x108, true},     // no bit of 0x0DF6: the style stays
        {{0x4, 0x200}, 0x300, true},   //
        {{0x4, 0x40}, 0x140, true},    // a warning changes nothing else
        {{0x4, 0x1000}, 0x1100, true}, // other bits are stored
        {{0x400}, 0x500, false},       // crossed out
        {{0x12}, 0x112, false},        // waiting and moved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.flags));
        CDerOdeect head(&wnd);
        Build(head, {1});
        for (UINT nFlags : c.flags)
            EXPECT_EQ(head.SetParmCoordFlags(Coord("001:001", 0), nFlags), 0u);
        EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 0)), c.nFlags);
        const CParmViewCoordinator* pView = ElementReader::First(head);
        EXPECT_EQ((pView->m_nStyle & CRectTracker::hatchInside) != 0, c.bHatched);
    }
}

TEST_F(ParmCoords, ParameterViewFlagsReachOnlyTheirController) {
    CDerOdeect head(&wnd);
    Build(head, {2, 0, 1});
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 1)), 0x102);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 7)), -1);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:002", 0)), -1);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("009:009", 0)), -1);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("255:255", 0)), -1) << "no element has that address";

    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:001", 1), 0x40), 0u);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 0)), 0x102);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 1)), 0x140);
    EXPECT_EQ(head.SetParmCoordFlags(Coord("009:009", 0), 0x40), 128u);
    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:002", 0), 0x40), 128u)
        << "a controller without parameter views";
    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:001", 7), 0x40), 0u) << "taken, although nothing matched";

    // For every controller: the call goes on until a controller without parameter views ends it.
    EXPECT_EQ(head.SetParmCoordFlags(Coord("255:255", 0), 0x800), 128u);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 0)), 0x900);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 1)), 0x900);
    EXPECT_EQ(head.GetParmCoordFlags(Coord("001:003", 0)), 0x102);

    CDerOdeect other(&wnd);
    Build(other, {1, 2});
    EXPECT_EQ(other.SetParmCoordFlags(Coord("255:255", 0), 0x20), 0u);
    EXPECT_EQ(other.GetSelParmCoordCount("255:255"), 3);
}

TEST_F(ParmCoords, WaitingParameterViewFlagsEmptyTheViewsUnlessInWarningAndError) {
    struct Case {
        UINT nBefore;    // parameter-view flags set first (0: none)
        bool bEmptied;   // the views wait and their cells hold no value afterwards
        int nFlagsAfter; // of the parameter view
    };
    const Case cases[] = {{0, true, 0x102}, {0x40, true, 0x140}, {0x800, true, 0x900}, {0x840, false, 0x940}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBefore);
        CDerOdeect head(&wnd);
        const APPLKEY coord = Coord("001:001", 0);
        AddViews(head, coord, 0, {1, 2});
        AddViews(head, coord, 1, {1});
        head.UpdateZIZParameter(ParId("001:001", 1), 5.0f);
        head.UpdateZIZParameter(ParId("001:001", 2), 7.0f);
        if (c.nBefore) {
            ASSERT_EQ(head.SetParmCoordFlags(coord, c.nBefore), 0u);
        }
        const std::vector<CObjView*> views = ViewsOf(*ElementReader::First(head));
        for (CObjView* pView : views)
            ViewAccess::bTestMode(*pView) = 1;

        EXPECT_EQ(head.SetParmCoordFlags(coord, 0x2), 0u);
        EXPECT_EQ(head.GetParmCoordFlags(coord), c.nFlagsAfter);
        for (CObjView* pView : views) {
            EXPECT_EQ(*pView->Cell() == -1e8f, c.bEmptied);
            EXPECT_EQ(pView->m_nFlags, c.bEmptied ? 0x102u : 0x100u);
            EXPECT_EQ(ViewAccess::bTestMode(*pView), c.bEmptied ? 0 : 1);
        }
        EXPECT_EQ(ElementReader::First(head)->m_pTitleView->m_nFlags, 0x100u) << "not in the chain of views";
    }
}

TEST_F(ParmCoords, ParameterFlagsEndInTheirStates) {
    // Parameter 1 is shown by a symbol and a text view, parameter 2 by a symbol view; both have
    // values. Every case first flags parameter 1 invalid (0x8), then sets its flags.
    struct Case {
        UINT nFlags;
        float fCell;    // of parameter 1 afterwards
        UINT nView;     // flags of its views
        UINT nStyle;    // style of its views
        int nGet;       // GetParmFlags
        int nParmView;  // flags of the parameter view
        BOOL bTestMode; // of its views, set before
    };
    const Case cases[] = {
        {0x200, 1e8f, 0x300, 0, 0x300, 0x100, 1},
        {0x2, -1e8f, 0x102, 0, 2, 0x102, 0},
        {0x202, 1e8f, 0x302, 0, 0x302, 0x102, 0}, // out of range wins over waiting
        {0x4, 5.0f, 0x104, 0x21, 0x104, 0x100, 1},
        {0x6, -1e8f, 0x104, 0x21, 2, 0x102, 0}, // highlighted views do not wait
        {0x8, 5.0f, 0x108, 0, 0x108, 0x100, 1},
        {0x10008, 5.0f, 0x108, 0, 0x108, 0x100, 1}, // the low 16 bits
        {0x81, 5.0f, 0x181, 0, 0x181, 0x100, 1},
        {0, 5.0f, 0x100, 0, 0x100, 0x100, 1},
        {0x20, 5.0f, 0x108, 0, 0x108, 0x100, 1},  // no bit of 0x038F: nothing changes
        {0x400, 5.0f, 0x108, 0, 0x108, 0x100, 1}, //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFlags);
        CDerOdeect head(&wnd);
        const APPLKEY coord = Coord("001:001", 0);
        AddViews(head, coord, 0, {1, 2});
        AddViews(head, coord, 1, {1});
        head.UpdateZIZParameter(ParId("001:001", 1), 5.0f);
        head.UpdateZIZParameter(ParId("001:001", 2), 7.0f);
        ASSERT_EQ(head.SetParmFlags(ParId("001:001", 1), 0x8), 0u);
        const std::vector<CObjView*> views = ViewsOf(*ElementReader::First(head));
        ASSERT_EQ(views.size(), 3u);
        for (CObjView* pView : views)
            ViewAccess::bTestMode(*pView) = 1;

        EXPECT_EQ(head.SetParmFlags(ParId("001:001", 1), c.nFlags), 0u);
        for (CObjView* pView : {views[0], views[2]}) {
            EXPECT_EQ(*pView->Cell(), c.fCell);
            EXPECT_EQ(pView->m_nFlags, c.nView);
            EXPECT_EQ(pView->m_nStyle, c.nStyle);
            EXPECT_EQ(ViewAccess::bTestMode(*pView), c.bTestMode);
        }
        EXPECT_EQ(head.GetParmFlags(ParId("001:001", 1)), c.nGet);
        EXPECT_EQ(ElementReader::First(head)->m_nFlags, c.nParmView);
        // Parameter 2 and the title view keep what they had.
        EXPECT_EQ(*views[1]->Cell(), 7.0f);
        EXPECT_EQ(views[1]->m_nFlags, 0x100u);
        EXPECT_EQ(head.GetParmFlags(ParId("001:001", 2)), 0x100);
        EXPECT_EQ(ElementReader::First(head)->m_pTitleView->m_nFlags, 0x100u);
    }
}

TEST_F(ParmCoords, AParameterViewInWarningErrorOrCrossedOutDoesNotWait) {
    for (UINT nState : {0x40u, 0x400u, 0x800u}) {
        SCOPED_TRACE(nState);
        CDerOdeect head(&wnd);
        AddViews(head, Coord("001:001", 0), 0, {1});
        ASSERT_EQ(head.SetParmCoordFlags(Coord("001:001", 0), nState), 0u);
        ElementReader::First(head)->m_nFlags |= 0x10000; // beyond the low 16 bits
        EXPECT_EQ(head.SetParmFlags(ParId("001:001", 1), 0x2), 0u);
        EXPECT_EQ(head.GetParmCoordFlags(Coord("001:001", 0)), static_cast<int>(0x100 | nState));
        EXPECT_EQ(head.GetParmFlags(ParId("001:001", 1)), 2);
    }
}

TEST_F(ParmCoords, ParameterFlagsForEveryControllerOrParameterReachTheirViews) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 2});
    AddViews(head, Coord("001:001", 1), 0, {3});
    AddViews(head, Coord("001:002", 0), 0, {1});
    const auto flagsOf = [&head](int nElement, int nParmView) {
        std::vector<UINT> flags;
        const CParmViewCoordinator* pView =
            ElementReader::ParmView(*ElementReader::Element(head, nElement), nParmView);
        for (CObjView* pObjView : ViewsOf(*pView))
            flags.push_back(pObjView->m_nFlags);
        flags.push_back(pView->m_pTitleView->m_nFlags);
        return flags;
    };
    using Flags = std::vector<UINT>;

    // Every controller, parameter 1: every view whatever it shows; not the title views.
    EXPECT_EQ(head.SetParmFlags(ParId("255:255", 1), 0x8), 0u);
    EXPECT_EQ(flagsOf(0, 0), (Flags{0x108, 0x108, 0x100}));
    EXPECT_EQ(flagsOf(0, 1), (Flags{0x108, 0x100}));
    EXPECT_EQ(flagsOf(1, 0), (Flags{0x108, 0x100}));

    // One controller, every parameter: its views and title views.
    EXPECT_EQ(head.SetParmFlags(ParId("001:001", 255, 255, 255), 0x80), 0u);
    EXPECT_EQ(flagsOf(0, 0), (Flags{0x180, 0x180, 0x180}));
    EXPECT_EQ(flagsOf(0, 1), (Flags{0x180, 0x180}));
    EXPECT_EQ(flagsOf(1, 0), (Flags{0x108, 0x100}));

    // Every controller and parameter: the title views as well.
    EXPECT_EQ(head.SetParmFlags(ParId("255:255", 255, 255, 255), 0x1), 0u);
    EXPECT_EQ(flagsOf(1, 0), (Flags{0x101, 0x101}));

    // Reading knows no address for every controller.
    EXPECT_EQ(head.GetParmFlags(ParId("255:255", 1)), -1);
    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 255, 255, 255)), 2) << "the first view with a cell, waiting";
}

TEST_F(ParmCoords, GetParmFlagsReadsTheFirstViewWithACellThatShowsTheParameter) {
    CDerOdeect head(&wnd);
    AddParmView(head, Coord("001:001", 0)); // without views
    AddViews(head, Coord("001:001", 1), 0, {1});
    AddViews(head, Coord("001:001", 2), 0, {2});
    ASSERT_GT(head.CreateDerOde(Key("001:002", kType)), 0);

    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 2)), 2) << "a cell without value: 2 whatever the flags";
    ASSERT_EQ(head.SetParmFlags(ParId("001:001", 2), 0x8), 0u);
    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 2)), 2);
    head.UpdateZIZParameter(ParId("001:001", 2), 3.0f);
    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 2)), 0x100);
    ASSERT_EQ(head.SetParmFlags(ParId("001:001", 2), 0x8), 0u);
    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 2)), 0x108);

    EXPECT_EQ(head.GetParmFlags(ParId("001:001", 9)), -1);
    EXPECT_EQ(head.GetParmFlags(ParId("001:002", 1)), -1) << "a controller without parameter views";
    EXPECT_EQ(head.GetParmFlags(ParId("009:009", 1)), -1);
    EXPECT_EQ(head.SetParmFlags(ParId("001:002", 1), 0x8), 128u);
    EXPECT_EQ(head.SetParmFlags(ParId("009:009", 1), 0x8), 128u);
}

TEST_F(ParmCoords, SettingFlagsMarksTheChainFromTheControllerThatTookThem) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    AddViews(head, Coord("001:002", 0), 0, {1});
    AddViews(head, Coord("001:003", 0), 0, {1});
    const auto marks = [&head] {
        std::vector<bool> marked;
        for (int n = 0; n < 3; ++n)
            marked.push_back(IsMarked(*ElementReader::First(*ElementReader::Element(head, n))));
        return marked;
    };
    const KIVPARID id = ParId("001:002", 1);
    head.UpdateZIZParameter(id, 1.0f);

    // No bit of 0x038F: nothing changes, yet the call is taken and the chain marked.
    ClearMarks(head);
    const CObjView* pView = ElementReader::First(*ElementReader::Element(head, 1))->m_pFirstView;
    EXPECT_EQ(head.SetParmFlags(id, 0x20), 0u);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(pView->m_nFlags, 0x100u);
    EXPECT_EQ(*pView->Cell(), 1.0f);

    ClearMarks(head);
    EXPECT_EQ(head.SetParmCoordFlags(Coord("001:003", 0), 0x40), 0u);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));

    ClearMarks(head);
    EXPECT_EQ(head.SetParmCoordFlags(Coord("009:009", 0), 0x40), 128u);
    EXPECT_EQ(head.SetParmFlags(ParId("009:009", 1), 0x8), 128u);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, false}));

    EXPECT_EQ(head.SetParmCoordFlags(Coord("255:255", 0), 0x4), 0u);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, true}));
}

TEST_F(ParmCoords, AWalkHandsBackTheKeyAsTheHostGaveItAlsoWhenItsFieldsFillTheirRoom) {
    // Fields without a terminator are read within their size; the key a walk hands back must name
    // the same controller and parameter view again, or the host's next call reaches another one.
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    APPLKEY key = Key("", "", "", 16, 8);
    std::memcpy(key.szSysAdr, "001:0012", 8);
    std::memcpy(key.szName, "ABCDEFGHIJKLMN", 14);
    std::memcpy(key.szMimic, "MimicNameOf17Char", 17);
    ASSERT_GT(head.Create(key), 0);

    APPLKEY walked{};
    ASSERT_EQ(head.GetNextParmCoord(walked, 0), 1);
    ASSERT_EQ(head.GetNextParmCoord(walked, 0), 1);
    ASSERT_EQ(head.GetNextParmCoord(walked, 0), 1);
    EXPECT_EQ(std::memcmp(&walked, &key, sizeof key), 0) << CoordText(walked);
    EXPECT_EQ(head.GetParmCoordCount(CString(walked.szSysAdr, 8)), 1);
    EXPECT_EQ(head.GetParmCoordCount("001:001"), 1);
    EXPECT_EQ(head.GetParmCoordFlags(walked), 0x102);
    EXPECT_EQ(head.DeleteParmCoord(walked, nullptr), 1);
    EXPECT_EQ(head.GetParmCoordCount("255:255"), 1);
}
