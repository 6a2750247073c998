// The polling list and live values on a mimic: which parameters the host polls, what a stored value
// resets and marks, the dead band, the rectangles to repaint around drawing, values read back in
// the host's form, and a chain of ten thousand controllers walked by every operation.
#include "LiveMimic.h"
#include "ViewAccess.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using LiveValues = MimicWindowTest;

constexpr const char* kType = "CaseCtl-2";

APPLKEY Coord(const char* pszSysAdr, int i, const char* pszMimic = "Page1") {
    return Key(pszSysAdr, kType, pszMimic, static_cast<WORD>(10 + 40 * i), 10);
}

// The host's polling list with the cells it keeps to itself.
class PollingList : public CZizParIdList {
public:
    float Cell(int nIndex) const { return *m_arValue[nIndex]; }
    int CellCount() const { return m_arValue.GetSize(); }
    int Capacity() const { return m_arParId.GetCapacity(); }
    // The identifiers grown to nSize without Add, as a derived host list may grow them.
    void GrowTo(int nSize) { m_arParId.SetSize(nSize); }
};

std::string IdText(const KIVPARID& id) {
    return std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr)) + "/" +
           std::to_string(id.byParId1);
}

std::vector<std::string> IdsOf(const CZizParIdList& list) {
    std::vector<std::string> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.push_back(IdText(list.GetAt(i)));
    return ids;
}

// Draws the whole chain, which clears the parameter views' marks.
void Draw(CDerOdeect& head, CWnd& wnd) {
    CClientDC dc(&wnd);
    ASSERT_EQ(head.DrawZiz(&dc, CRect(0, 0, 2000, 2000)), 1);
}

// The area a changed parameter view waits to be repainted in: its rectangle with the frame's unit
// all round when it has one, one unit more to the right and downward, and its title view's rectangle.
CRect AreaOf(const CParmViewCoordinator& parmView, bool bFramed = false) {
    CRect rc = parmView.m_rect;
    if (bFramed)
        rc.InflateRect(1, 1);
    rc.right += 1;
    rc.bottom += 1;
    return rc | parmView.m_pTitleView->m_rect;
}

} // namespace

TEST_F(LiveValues, ThePollingListRunsFromTheLastControllerToTheHead) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 2});
    AddViews(head, Coord("001:002", 0), 0, {3});
    AddViews(head, Coord("001:003", 0), 1, {4, 5});
    using Ids = std::vector<std::string>;
    struct Case {
        const char* pszSysAdr;
        int nResult;
        Ids ids;
    };
    const Case cases[] = {
        {"255:255", 1, {"001:003/4", "001:003/5", "001:002/3", "001:001/1", "001:001/2"}},
        {"001:002", 1, {"001:002/3"}},
        {"001:001", 1, {"001:001/1", "001:001/2"}},
        {"009:009", 0, {}},
    };
    PollingList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSysAdr);
        // Whatever the list held goes first.
        EXPECT_EQ(head.GetZIZParamList(list, 7, c.pszSysAdr), c.nResult);
        EXPECT_EQ(IdsOf(list), c.ids);
        EXPECT_EQ(list.CellCount(), 0) << "identifiers only";
    }
}

TEST_F(LiveValues, ARefilledPollingListIsAsAFreshOne) {
    // The host keeps one list for every cycle; whatever it held before, each refill leaves the
    // identifiers, the capacity and the zeros of new elements a fresh list would have.
    CDerOdeect head(&wnd);
    std::vector<BYTE> many(26);
    for (int i = 0; i < 26; ++i)
        many[static_cast<std::size_t>(i)] = static_cast<BYTE>(i + 1);
    AddViews(head, Coord("001:001", 0), 0, {1, 2, 3});
    for (const char* pszSysAdr : {"001:002", "001:003"}) {
        APPLKEY key = Coord(pszSysAdr, 0);
        ASSERT_GT(head.Create(key), 0);
        for (BYTE by1 : many) {
            DERODEECT obj = ViewOf(key, 0, by1);
            ASSERT_GT(head.AddNewView(obj, key, 1, 0), 0);
        }
    }
    PollingList kept;
    for (const char* pszSysAdr :
         {"255:255", "001:001", "255:255", "001:003", "009:009", "255:255", "001:001"}) {
        SCOPED_TRACE(pszSysAdr);
        PollingList fresh;
        EXPECT_EQ(head.GetZIZParamList(kept, 0, pszSysAdr), head.GetZIZParamList(fresh, 0, pszSysAdr));
        EXPECT_EQ(IdsOf(kept), IdsOf(fresh));
        EXPECT_EQ(kept.Capacity(), fresh.Capacity());
        const int nSize = kept.GetSize();
        kept.GrowTo(nSize + 40);
        for (int i = nSize; i < nSize + 40; ++i)
            ASSERT_EQ(IdText(kept.GetAt(i)), "/0") << i;
    }
}

TEST_F(LiveValues, ThePollingListOfAParameterViewHasItsOwnCountsAndCells) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 2});
    AddViews(head, Coord("001:001", 0), 1, {1});
    AddViews(head, Coord("001:001", 1), 0, {2}); // same page, another position: one page record
    AddViews(head, Coord("001:001", 0, "Page2"), 0, {3});
    AddViews(head, Coord("001:002", 0), 0, {1});
    head.UpdateZIZParameter(ParId("001:001", 1), 4.0f);

    PollingList list;
    APPLKEY key = Coord("001:001", 0);
    EXPECT_EQ(head.GetZIZParamList(list, 0, key), 1);
    EXPECT_EQ(IdsOf(list), (std::vector<std::string>{"001:001/1", "001:001/2"}));
    EXPECT_EQ(list.GetViewRefCount(ParId("001:001", 1)), 2);
    EXPECT_EQ(list.GetViewRefCount(ParId("001:001", 2)), 2);
    ASSERT_EQ(list.CellCount(), 2);
    EXPECT_EQ(list.Cell(0), -1e8f) << "the host's own cells, not the controller's";
    EXPECT_EQ(list.Cell(1), -1e8f);

    key = Coord("001:001", 0, "Page2");
    EXPECT_EQ(head.GetZIZParamList(list, 0, key), 1);
    EXPECT_EQ(IdsOf(list), std::vector<std::string>{"001:001/3"});

    key = Coord("255:255", 0);
    EXPECT_EQ(head.GetZIZParamList(list, 0, key), 1) << "every controller takes it, none has a record";
    EXPECT_EQ(list.GetSize(), 0);
    key = Coord("009:009", 0);
    EXPECT_EQ(head.GetZIZParamList(list, 0, key), 0);
}

TEST_F(LiveValues, AValueForAnUnknownControllerOrParameter) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    CObjView* pView = ElementReader::First(head)->m_pFirstView;
    Draw(head, wnd);

    EXPECT_TRUE(head.UpdateZIZParameter(ParId("009:009", 1), 5.0f).IsRectNull());
    EXPECT_EQ(*pView->Cell(), -1e8f);
    EXPECT_EQ(pView->m_nFlags, 0x102u);
    EXPECT_TRUE(head.GetInvalidRect().IsRectNull());

    // A parameter its owner does not have: nothing is stored, yet flags 0 reach the owner's
    // parameter views, which stop waiting and are marked.
    EXPECT_TRUE(head.UpdateZIZParameter(ParId("001:001", 9), 5.0f).IsRectNull());
    EXPECT_EQ(*pView->Cell(), -1e8f);
    EXPECT_EQ(ChainReader::FirstUpdate(head), 1);
    EXPECT_EQ(ElementReader::First(head)->m_nFlags, 0x100) << "no longer waiting";
    EXPECT_FALSE(head.GetInvalidRect().IsRectNull());
}

TEST_F(LiveValues, TheFirstStoredValueResetsEveryViewOfItsController) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 2});
    AddViews(head, Coord("001:001", 1), 1, {3});
    AddParmView(head, Coord("001:001", 2)); // without views
    AddViews(head, Coord("001:002", 0), 0, {1});
    const auto flagsOf = [&head](int nElement) {
        std::vector<UINT> flags;
        for (const CParmViewCoordinator* p = ElementReader::First(*ElementReader::Element(head, nElement)); p;
             p = p->m_pNext) {
            flags.push_back(static_cast<UINT>(p->m_nFlags));
            for (const CObjView* pView : ViewsOf(*p))
                flags.push_back(pView->m_nFlags);
            flags.push_back(p->m_pTitleView->m_nFlags);
        }
        return flags;
    };
    using Flags = std::vector<UINT>;
    // Parameter views are followed by their views and title views.
    const Flags fresh = {0x102, 0x102, 0x102, 0x100, 0x102, 0x102, 0x100, 0x102, 0x100};
    ASSERT_EQ(flagsOf(0), fresh);
    ASSERT_EQ(head.SetParmFlags(ParId("001:001", 255, 255, 255), 0x8), 0u);
    ASSERT_EQ(flagsOf(0), (Flags{0x100, 0x108, 0x108, 0x108, 0x100, 0x108, 0x108, 0x102, 0x108}));

    // A value within 0.05 of "no value yet" is not stored: no reset, only its own views' flags.
    head.UpdateZIZParameter(ParId("001:001", 1), -1e8f);
    EXPECT_EQ(ChainReader::FirstUpdate(head), 1);
    EXPECT_EQ(flagsOf(0), (Flags{0x100, 0x100, 0x108, 0x108, 0x100, 0x108, 0x108, 0x102, 0x108}));

    head.UpdateZIZParameter(ParId("001:001", 2), 3.0f);
    EXPECT_EQ(ChainReader::FirstUpdate(head), 0);
    EXPECT_EQ(flagsOf(0), (Flags{0x100, 0x100, 0x100, 0x100, 0x100, 0x100, 0x100, 0x102, 0x100}));
    EXPECT_EQ(flagsOf(1), (Flags{0x102, 0x102, 0x100})) << "another controller's views keep waiting";
    EXPECT_EQ(ChainReader::FirstUpdate(*ChainReader::Next(head)), 1);

    // The second stored value resets only the views of its own parameter.
    ASSERT_EQ(head.SetParmFlags(ParId("001:001", 255, 255, 255), 0x8), 0u);
    head.UpdateZIZParameter(ParId("001:001", 3), 9.0f);
    EXPECT_EQ(flagsOf(0), (Flags{0x100, 0x108, 0x108, 0x108, 0x100, 0x100, 0x108, 0x102, 0x108}));

    // Emptying the chain starts over.
    head.DeleteAllViews(0);
    AddViews(head, Coord("001:001", 0), 0, {1, 2});
    ASSERT_EQ(head.SetParmFlags(ParId("001:001", 1), 0x8), 0u);
    head.UpdateZIZParameter(ParId("001:001", 2), 3.0f);
    EXPECT_EQ(flagsOf(0), (Flags{0x100, 0x100, 0x100, 0x100}));
}

TEST_F(LiveValues, AValueInsideTheDeadBandIsNotStoredButMarksTheParameterViews) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    CObjView* pView = ElementReader::First(head)->m_pFirstView;
    head.UpdateZIZParameter(ParId("001:001", 1), 5.0f);
    Draw(head, wnd);
    ASSERT_TRUE(head.GetInvalidRect().IsRectNull());

    // Only a stored value reports the marks that wait for repainting.
    struct Step {
        float fValue;
        float fCell; // afterwards
        bool bRectangle;
    };
    const Step steps[] = {
        {5.01f, 5.0f, false}, {4.96f, 5.0f, false},  {std::nanf(""), 5.0f, false},
        {5.06f, 5.06f, true}, {5.07f, 5.06f, false}, {5.0f, 5.0f, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fValue);
        EXPECT_EQ(head.UpdateZIZParameter(ParId("001:001", 1), step.fValue).IsRectNull(), !step.bRectangle);
        EXPECT_EQ(*pView->Cell(), step.fCell);
        EXPECT_FALSE(head.GetInvalidRect().IsRectNull()) << "the marks are set all the same";
    }
}

TEST_F(LiveValues, TheRectangleIsTakenBeforeTheCallMarksTheParameterViews) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    AddViews(head, Coord("001:001", 1), 0, {2});
    AddViews(head, Coord("001:002", 3), 0, {1});
    head.UpdateZIZParameter(ParId("001:001", 1), 1.0f);
    head.UpdateZIZParameter(ParId("001:002", 1), 1.0f);
    Draw(head, wnd);
    EXPECT_TRUE(head.GetInvalidRect().IsRectNull()) << "drawing cleared every mark";

    const CParmViewCoordinator& first = *ElementReader::ParmView(head, 0);
    const CParmViewCoordinator& second = *ElementReader::ParmView(head, 1);
    const CParmViewCoordinator& other = *ElementReader::First(*ChainReader::Next(head));
    // Laid out by drawing: a small symbol, and a title view without title above and left of it.
    ASSERT_EQ(first.m_rect.left, 10);
    ASSERT_EQ(first.m_rect.right, 26);
    ASSERT_EQ(first.m_pTitleView->m_rect, CRect(9, 9, 10, 10));
    const CRect rcController = AreaOf(first) | AreaOf(second);
    ASSERT_EQ(rcController.left, 9);
    ASSERT_EQ(rcController.right, 67);

    EXPECT_TRUE(head.UpdateZIZParameter(ParId("001:001", 1), 2.0f).IsRectNull());
    EXPECT_EQ(head.GetInvalidRect(), rcController) << "every parameter view of the controller was marked";
    EXPECT_EQ(head.UpdateZIZParameter(ParId("001:001", 2), 2.0f), rcController);
    EXPECT_EQ(head.UpdateZIZParameter(ParId("001:002", 1), 2.0f), CRect()) << "the other was drawn";
    EXPECT_EQ(head.GetInvalidRect(), rcController | AreaOf(other));
    Draw(head, wnd);
    EXPECT_TRUE(head.GetInvalidRect().IsRectNull());
}

TEST_F(LiveValues, TheInvalidRectangleTakesChangedParameterViewsWithFrameAndTitle) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    AddViews(head, Coord("001:002", 0), 0, {1});
    ASSERT_EQ(head.SetParmCoordTitle(Coord("001:002", 0), "Freezer 2"), 1);
    Draw(head, wnd);
    const CParmViewCoordinator& first = *ElementReader::First(head);
    const CParmViewCoordinator& second = *ElementReader::First(*ChainReader::Next(head));
    const CRect rcTitle = second.m_pTitleView->m_rect;
    ASSERT_LT(rcTitle.top, 9) << "a title lies above its parameter view";
    ASSERT_GT(rcTitle.right, 26);

    ASSERT_EQ(head.SetParmCoordFlags(Coord("001:002", 0), 0x40), 0u);
    EXPECT_EQ(head.GetInvalidRect(), AreaOf(second));
    EXPECT_EQ(head.GetInvalidRect().top, rcTitle.top);

    // A framed parameter view: the frame's unit all round, and one more to the right and downward.
    head.SetParmViewFrame(1, kType, "Page1");
    ASSERT_NE(first.m_nStyle & CRectTracker::solidLine, 0u);
    EXPECT_EQ(head.GetInvalidRect(), AreaOf(first, true) | AreaOf(second));
    EXPECT_EQ(head.GetInvalidRect().left, 9);
}

TEST_F(LiveValues, TheInvalidRectangleTakesTheStateSymbolOfAParameterViewWithoutViews) {
    // Without views the parameter view is one unit large; its warning symbol, 16 by 16 with the small
    // flag the host's call sets, is centred on it and reaches beyond its rectangle and title view.
    CDerOdeect head(&wnd);
    AddParmView(head, Coord("001:001", 0));
    Draw(head, wnd);
    const CParmViewCoordinator& parmView = *ElementReader::First(head);
    ASSERT_EQ(parmView.m_rect, CRect(10, 10, 11, 11));

    ASSERT_EQ(head.SetParmCoordFlags(Coord("001:001", 0), 0x40), 0u);
    ASSERT_EQ(parmView.m_nFlags, 0x140);
    EXPECT_EQ(head.GetInvalidRect(), AreaOf(parmView) | CRect(2, 2, 18, 18));
}

TEST_F(LiveValues, GetParameterDataWritesByTheViewsTypeByte) {
    struct Case {
        BYTE byType;
        float fCell;
        bool bInteger;   // iVal written, the upper two bytes kept
        SHORT iVal;      // when bInteger
        bool bUnchanged; // nothing written
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {249, 12.9f, true, 12, false},
        {249, -3.7f, true, -3, false},
        {0, 40000.0f, true, -25536, false}, // the low 16 bits
        {248, 70000.5f, true, 4464, false},
        {249, 1e8f, true, -7936, false},         // 100000000 = 0x05F5E100
        {249, -1e8f, true, 7936, false},         // no value yet: 0xFA0A1F00
        {249, 2147483520.0f, true, -128, false}, // the largest float below 2^31: 0x7FFFFF80
        {249, -2147483648.0f, true, 0, false},
        {249, 3e9f, true, 0, false}, // outside the 32-bit range
        {249, -3e9f, true, 0, false},
        {249, fNaN, true, 0, false},
        {249, std::numeric_limits<float>::infinity(), true, 0, false},
        {250, 12.9f, false, 0, false},
        {250, fNaN, false, 0, false},
        {247, -3.7f, false, 0, false},
        {253, 1e8f, false, 0, false},
        {255, 0.5f, false, 0, false},
        {251, 12.9f, false, 0, true},
        {252, 12.9f, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.byType) + " " + std::to_string(c.fCell));
        CDerOdeect head(&wnd);
        AddViews(head, Coord("001:001", 0), 0, {1}, c.byType);
        *ElementReader::First(head)->m_pFirstView->Cell() = c.fCell;
        KIVVAL value;
        const std::uint32_t nBefore = 0xA5A5A5A5;
        std::memcpy(&value, &nBefore, sizeof value);
        EXPECT_EQ(head.GetParameterData(ParId("001:001", 1), value), 1);
        std::uint32_t nAfter;
        std::memcpy(&nAfter, &value, sizeof nAfter);
        if (c.bUnchanged)
            EXPECT_EQ(nAfter, nBefore);
        else if (c.bInteger)
            EXPECT_EQ(nAfter, (nBefore & 0xFFFF0000u) | static_cast<std::uint16_t>(c.iVal));
        else
            EXPECT_EQ(nAfter, std::bit_cast<std::uint32_t>(c.fCell));
    }
}

TEST_F(LiveValues, GetParameterDataFindsParametersOfTheListShownByOtherThanPictureViews) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 2}, 249);
    AddViews(head, Coord("001:001", 1), 1, {2}, 250);
    AddParmView(head, Coord("001:002", 0));
    const std::vector<CObjView*> views = ViewsOf(*ElementReader::First(head));
    head.UpdateZIZParameter(ParId("001:001", 1), 7.5f);
    head.UpdateZIZParameter(ParId("001:001", 2), 2.5f);

    KIVVAL value{};
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 1), value), 1);
    EXPECT_EQ(value.iVal, 7);
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 9), value), 0) << "not in the list";
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 255, 255, 255), value), 0) << "255 is no wildcard here";
    EXPECT_EQ(head.GetParameterData(ParId("001:002", 1), value), 0);
    EXPECT_EQ(head.GetParameterData(ParId("009:009", 1), value), 0);

    // Picture views (kind 3) are passed over: the next view of the parameter answers, with its type.
    ViewAccess::nKind(*views[1]) = nKindPicture;
    value.fVal = 0;
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 2), value), 1);
    EXPECT_EQ(value.fVal, 2.5f);
    // A parameter in the list shown only by picture views has no value for the host.
    ViewAccess::nKind(*views[0]) = nKindPicture;
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 1), value), 0);
}

TEST_F(LiveValues, GetViewRefCountCountsTheViewsThatRegisteredTheParameter) {
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1, 1, 2});
    AddViews(head, Coord("001:001", 1), 1, {1});
    AddViews(head, Coord("001:002", 0), 0, {1});
    EXPECT_EQ(head.GetViewRefCount(ParId("001:001", 1)), 3);
    EXPECT_EQ(head.GetViewRefCount(ParId("001:001", 2)), 1);
    EXPECT_EQ(head.GetViewRefCount(ParId("001:002", 1)), 1);
    EXPECT_EQ(head.GetViewRefCount(ParId("001:001", 3)), -1);
    EXPECT_EQ(head.GetViewRefCount(ParId("009:009", 1)), -1);
}

TEST_F(LiveValues, TenThousandControllersAreWalkedByEveryOperation) {
    constexpr int nCount = 10000;
    CDerOdeect head(&wnd);
    // Built from the end of the chain, so that building is not itself a walk.
    CDerOdeect* pLast = &head;
    for (int n = 0; n < nCount; ++n) {
        APPLKEY key = NumberedKey(n + 1);
        ASSERT_GT(pLast->Create(key), 0);
        if (CDerOdeect* pNext = ChainReader::Next(*pLast))
            pLast = pNext;
        DERODEECT obj = ViewOf(key, 0, 1);
        ASSERT_EQ(pLast->AddNewView(obj, key, 0, 0), 1);
    }
    ASSERT_EQ(ChainReader::Length(head), nCount);
    const APPLKEY lastKey = NumberedKey(nCount);
    const KIVPARID lastId = ParId(lastKey.szSysAdr, 1);

    EXPECT_EQ(head.GetParmCoordCount("255:255"), nCount);
    EXPECT_EQ(head.GetParmCoordCount(lastKey.szSysAdr), 1);
    APPLKEY key{};
    ASSERT_EQ(head.GetNextParmCoord(key, 0), 1);
    int nDelivered = 0;
    while (head.GetNextParmCoord(key, 0x100) == 1)
        ++nDelivered;
    EXPECT_EQ(nDelivered, nCount);

    CZizParIdList list;
    EXPECT_EQ(head.GetZIZParamList(list, 0, "255:255"), 1);
    ASSERT_EQ(list.GetSize(), nCount);
    EXPECT_STREQ(list.GetAt(0).szSysAdr, lastKey.szSysAdr);
    EXPECT_STREQ(list.GetAt(nCount - 1).szSysAdr, NumberedKey(1).szSysAdr);

    EXPECT_FALSE(head.UpdateZIZParameter(lastId, 4.0f).IsRectNull());
    EXPECT_FALSE(head.GetInvalidRect().IsRectNull());
    KIVVAL value{};
    EXPECT_EQ(head.GetParameterData(lastId, value), 1);
    EXPECT_EQ(value.fVal, 4.0f);
    EXPECT_EQ(head.GetViewRefCount(lastId), 1);
    EXPECT_EQ(head.SetParmFlags(ParId("255:255", 1), 0x200), 0u);
    EXPECT_EQ(head.GetParmFlags(lastId), 0x300);
    EXPECT_EQ(head.SetParmCoordFlags(Key("255:255", kType), 0x20), 0u);
    EXPECT_EQ(head.GetSelParmCoordCount("255:255"), nCount);
    EXPECT_EQ(head.GetParmCoordFlags(lastKey), 0x120);
    EXPECT_EQ(head.SetParmCoordTitle(lastKey, "Last"), 1);
    EXPECT_EQ(head.GetParmCoordTitle(lastKey), "Last");

    EXPECT_EQ(head.DeleteParmCoord(lastKey, nullptr), 1);
    EXPECT_EQ(ChainReader::Length(head), nCount - 1);
    EXPECT_EQ(head.GetParmCoordCount("255:255"), nCount - 1);
    // With the control, so that its thousands of tools are not taken out one by one.
    head.DeleteAllViews(1);
}

TEST_F(LiveValues, AControllerWhoseAddressFillsItsFieldIsPolledUnderThatAddress) {
    // The address is read within its eight bytes; the polling list must carry all eight, so that the
    // values the host polls under it reach that controller and not the one its first seven name.
    CDerOdeect head(&wnd);
    AddViews(head, Coord("001:001", 0), 0, {1});
    APPLKEY key = Coord("", 1);
    std::memcpy(key.szSysAdr, "001:0012", 8);
    AddViews(head, key, 0, {1});

    PollingList list;
    ASSERT_EQ(head.GetZIZParamList(list, 0, CString("001:0012")), 1);
    ASSERT_EQ(list.GetSize(), 1);
    const KIVPARID id = list.GetAt(0);
    EXPECT_EQ(std::string(id.szSysAdr, sizeof id.szSysAdr), "001:0012");

    head.UpdateZIZParameter(id, 7.0f);
    KIVVAL value{};
    ASSERT_EQ(head.GetParameterData(id, value), 1);
    EXPECT_EQ(value.fVal, 7.0f);
    EXPECT_EQ(head.GetParameterData(ParId("001:001", 1), value), 1);
    EXPECT_EQ(value.fVal, -1e8f) << "the controller 001:001 has had no value";
}
