// Drawing the chain on a window of the layer, read back from its pixels: state symbols, the tint of
// selected parameter views, frames, titles and the cross; the skipping of unchanged parameter views
// outside the clip rectangle and of dragged ones; the clip of a scrolled window; the size of the
// mimic; and a picture of a sample mimic.
#include "Canvas.h"
#include "MimicViews.h"
#include "ViewWindow.h"

#include <platform/Display.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr COLORREF crTint = 0xFFCDCD;
constexpr COLORREF crPictureTint = 0xFFC0C0;
constexpr COLORREF crCross = RGB(0x7F, 0x00, 0x7F);
constexpr COLORREF crBlack = RGB(0, 0, 0);
constexpr COLORREF crRed = RGB(255, 0, 0);

class Drawing : public MimicViewsTest {
protected:
    void SetUp() override {
        MimicViewsTest::SetUp();
        EnsureViewSymbols();
        // The state symbols, from wherever the symbol list finds them (the built-ins here).
        for (const char* szName : {"InitWait", "Exclamat", "kiverr"})
            g_silSymbols.ReadImage(szName);
        m_pDC = std::make_unique<CClientDC>(&wnd);
        Clear();
    }
    void TearDown() override {
        m_pDC.reset();
        MimicViewsTest::TearDown();
    }

    // A parameter view of controller 001:001 at (x, y) with two symbol views: one on the origin and
    // one at (40, 20), so that once drawn it is 56 by 36 (its views are 16 by 16).
    CParmViewCoordinator* MakeTwoViewParmView(WORD x, WORD y, const char* szSysAdr = "001:001") {
        const APPLKEY key = Key(szSysAdr, "CaseCtl-2", "Page1", x, y);
        if (!Find(key)) {
            EXPECT_GT(CreateKey(key), 0);
        }
        EXPECT_GT(Add(SymbolDescription("CaseCtl-2", "Page1", 1), key), 0);
        DERODEECT second = SymbolDescription("CaseCtl-2", "Page1", 2, 2);
        second.nPosX = 40;
        second.nPosY = 20;
        EXPECT_GT(Add(second, key), 0);
        return Find(key);
    }
    CParmViewCoordinator* Find(const APPLKEY& key) {
        for (CParmViewCoordinator* p : AllParmViews(Head()))
            if (p->m_nPosX == key.nPosX && p->m_nPosY == key.nPosY)
                return p;
        return nullptr;
    }

    int DrawAll() { return Head().DrawZiz(m_pDC.get(), CRect(0, 0, kWidth, kHeight)); }
    void Clear() { m_pDC->FillSolidRect(0, 0, kWidth, kHeight, crPaper); }
    COLORREF At(int x, int y) const { return m_pDC->GetPixel(x, y); }
    int Inked(const CRect& rc) const { return InkedPixels(m_pDC.get(), rc); }
    int InkedWindow() const { return Inked(CRect(0, 0, kWidth, kHeight)); }
    bool AllOf(const CRect& rc, COLORREF cr) const { return AllPixelsAre(m_pDC.get(), rc, cr); }
    bool HasSymbol(const char* szName, int bSmall, CPoint pt) const {
        const int nSize = bSmall ? 16 : 32;
        const std::vector<COLORREF> expected = SymbolPixels(szName, bSmall);
        for (int y = 0; y < nSize; ++y)
            for (int x = 0; x < nSize; ++x)
                if (At(pt.x + x, pt.y + y) != expected[static_cast<std::size_t>(y * nSize + x)])
                    return false;
        return true;
    }
    // Where a state symbol lies on a parameter view: centred, by halves rounded towards zero.
    static CPoint StatePoint(const CRect& rc, int bSmall) {
        const int nHalf = bSmall ? 8 : 16;
        return CPoint(rc.left + rc.Width() / 2 - nHalf, rc.top + rc.Height() / 2 - nHalf);
    }

    std::unique_ptr<CClientDC> m_pDC;
};

TEST_F(Drawing, TheStateSymbolsBeingDifferent) {
    // The symbol tests below can only tell the states apart when their symbols differ.
    EXPECT_NE(SymbolPixels("InitWait", 1), SymbolPixels("Exclamat", 1));
    EXPECT_NE(SymbolPixels("InitWait", 1), SymbolPixels("kiverr", 1));
    EXPECT_NE(SymbolPixels("Exclamat", 1), SymbolPixels("kiverr", 1));
}

TEST_F(Drawing, ANewParameterViewWithAViewShowsTheSmallWaitSymbolCentred) {
    // Without views the new parameter view (flags 0x102) shows nothing, its tracker having no style.
    const APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 60, 60);
    ASSERT_EQ(CreateKey(key), 1);
    EXPECT_EQ(DrawAll(), 1);
    EXPECT_EQ(InkedWindow(), 0);

    CParmViewCoordinator* pParmView = MakeTwoViewParmView(60, 60);
    Head().RedrawObj(&wnd);
    EXPECT_EQ(DrawAll(), 1);
    EXPECT_EQ(pParmView->m_rect, CRect(60, 60, 116, 96));
    EXPECT_TRUE(HasSymbol("InitWait", 1, CPoint(80, 70)));
    EXPECT_EQ(InkedWindow(), Inked(CRect(80, 70, 96, 86))) << "the symbol stands in for the views";
    EXPECT_EQ(pParmView->m_bChanged, 0);
}

struct StateCase {
    const char* szWhat;
    int nFlags;
    bool bViews;
    const char* szSymbol; // null: no state symbol
    int bSmall;
};

TEST_F(Drawing, StateSymbolsAsTheFlagsChoose) {
    const StateCase aCases[] = {
        {"waiting, large", 0x002, true, "InitWait", 0},
        {"waiting wins over warning and error", 0x942, true, "InitWait", 1},
        {"warning wins over error with views", 0x940, true, "Exclamat", 1},
        {"error", 0x900, true, "kiverr", 1},
        {"error, large", 0x800, true, "kiverr", 0},
        {"error wins over warning without views", 0x940, false, "kiverr", 1},
        {"warning without views", 0x140, false, "Exclamat", 1},
        {"waiting without views", 0x102, false, nullptr, 1},
        {"no state: the views are drawn", 0x100, true, nullptr, 1},
    };
    for (const StateCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Head().DeleteAllViews(0);
        Clear();
        const APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 60, 60);
        CParmViewCoordinator* pParmView = nullptr;
        if (c.bViews) {
            pParmView = MakeTwoViewParmView(60, 60);
            // The views have their value and wait no more.
            for (CObjView* pView = pParmView->m_pFirstView; pView; pView = pView->Next()) {
                *pView->Cell() = 1.0f;
                pView->m_nFlags = 0x100;
            }
        } else {
            ASSERT_EQ(CreateKey(key), 1);
            pParmView = FirstParmView();
        }
        pParmView->m_nFlags = c.nFlags;
        // The size query lays out a changed parameter view: without views, in error it is 32 by 32.
        Head().GetMinMimicSize();
        ASSERT_EQ(DrawAll(), 1);
        const CRect rc = pParmView->m_rect;
        if (c.szSymbol) {
            const CPoint pt = StatePoint(rc, c.bSmall);
            EXPECT_TRUE(HasSymbol(c.szSymbol, c.bSmall, pt)) << pt.x << "," << pt.y;
            const int nSize = c.bSmall ? 16 : 32;
            EXPECT_EQ(InkedWindow(), Inked(CRect(pt, CSize(nSize, nSize))));
        } else if (c.bViews) {
            EXPECT_TRUE(AllOf(CRect(60, 60, 76, 76), crRed));
            EXPECT_TRUE(AllOf(CRect(100, 80, 116, 96), crRed));
            EXPECT_EQ(InkedWindow(), 2 * 16 * 16);
        } else {
            EXPECT_EQ(InkedWindow(), 0);
        }
        // Without views, in error, the size query made the rectangle 32 by 32.
        if (!c.bViews) {
            EXPECT_EQ(rc, (c.nFlags & 0x800) ? CRect(60, 60, 92, 92) : CRect(60, 60, 61, 61));
        }
    }
}

TEST_F(Drawing, WhatAChangedParameterViewDrawsLiesInItsInvalidRectangle) {
    // A host that repaints only the invalid rectangle must not leave a state symbol or the cross
    // behind where they reach beyond a small parameter view.
    struct Case {
        const char* szWhat;
        int nFlags;
        bool bViews;
        int nSymbolSize; // 0: no state symbol
    };
    const Case aCases[] = {
        {"warning without views", 0x140, false, 16},
        {"warning without views, large", 0x040, false, 32},
        {"error without views, before its layout", 0x900, false, 16},
        {"crossed out in error without views, before its layout", 0xD00, false, 16},
        {"waiting, large", 0x002, true, 32},
        {"crossed out", 0x500, true, 0},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Head().DeleteAllViews(0);
        CParmViewCoordinator* pParmView = nullptr;
        if (c.bViews) {
            pParmView = MakeTwoViewParmView(60, 60);
        } else {
            ASSERT_EQ(CreateKey(Key("001:001", "CaseCtl-2", "Page1", 60, 60)), 1);
            pParmView = FirstParmView();
        }
        ASSERT_EQ(DrawAll(), 1); // laid out
        Clear();
        pParmView->m_nFlags = c.nFlags;
        pParmView->m_bChanged = 1;
        const CRect rcInvalid = Head().GetInvalidRect();
        if (c.nSymbolSize) {
            const CRect rcSymbol(StatePoint(pParmView->m_rect, c.nSymbolSize == 16),
                                 CSize(c.nSymbolSize, c.nSymbolSize));
            EXPECT_EQ(rcInvalid | rcSymbol, rcInvalid) << "the symbol's square";
        }
        ASSERT_EQ(DrawAll(), 1);
        EXPECT_GT(InkedWindow(), 0);
        EXPECT_EQ(Inked(rcInvalid), InkedWindow());
    }
}

TEST_F(Drawing, ASelectedParameterViewIsTintedUnderItsViews) {
    CParmViewCoordinator* pParmView = MakeTwoViewParmView(60, 60);
    for (CObjView* pView = pParmView->m_pFirstView; pView; pView = pView->Next())
        pView->m_nFlags = 0x100;
    pParmView->m_nFlags = 0x120; // selected, small, not waiting: the views draw (nothing, no value yet)
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_TRUE(AllOf(CRect(60, 60, 116, 96), crTint));
    EXPECT_EQ(InkedWindow(), 56 * 36);

    // With a picture the parameter view is not tinted; its views are highlighted instead.
    Clear();
    pParmView->m_bHasPicture = 1;
    Head().RedrawObj(&wnd);
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_TRUE(AllOf(CRect(60, 60, 76, 76), crPictureTint));
    EXPECT_TRUE(AllOf(CRect(100, 80, 116, 96), crPictureTint));
    EXPECT_EQ(InkedWindow(), 2 * 16 * 16);

    // Waiting with a picture: no symbol for the parameter view, but each waiting view shows its own.
    Clear();
    pParmView->m_nFlags = 0x102;
    for (CObjView* pView = pParmView->m_pFirstView; pView; pView = pView->Next())
        pView->m_nFlags = 0x102;
    Head().RedrawObj(&wnd);
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_TRUE(HasSymbol("InitWait", 1, CPoint(60, 60)));
    EXPECT_TRUE(HasSymbol("InitWait", 1, CPoint(100, 80)));
    EXPECT_EQ(InkedWindow(), Inked(CRect(60, 60, 76, 76)) + Inked(CRect(100, 80, 116, 96)));
}

TEST_F(Drawing, ASelectedParameterViewFarLargerThanTheWindowIsTintedWhereTheWindowShowsIt) {
    // A view at an offset of 60000 makes the parameter view far larger than the window; the tint was
    // an off-screen bitmap of its whole size, refused beyond the bitmap limit and slow below it.
    const APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 60, 60);
    ASSERT_GT(CreateKey(key), 0);
    ASSERT_GT(Add(SymbolDescription("CaseCtl-2", "Page1", 1), key), 0);
    DERODEECT distant = SymbolDescription("CaseCtl-2", "Page1", 2, 2);
    distant.nPosX = 60000;
    distant.nPosY = 60000;
    ASSERT_GT(Add(distant, key), 0);
    CParmViewCoordinator* pParmView = Find(key);
    ASSERT_NE(pParmView, nullptr);
    for (CObjView* pView = pParmView->m_pFirstView; pView; pView = pView->Next())
        pView->m_nFlags = 0x100;
    pParmView->m_nFlags = 0x120; // selected, small, not waiting
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_GT(pParmView->m_rect.Width(), 60000);
    EXPECT_TRUE(AllOf(CRect(60, 60, kWidth, kHeight), crTint));
    EXPECT_TRUE(AllOf(CRect(0, 0, kWidth, 60), crPaper));
}

TEST_F(Drawing, TheCrossOfACrossedOutParameterView) {
    CParmViewCoordinator* pParmView = MakeTwoViewParmView(60, 60);
    pParmView->m_nFlags = 0x500; // crossed out, small, not waiting; the views have no value yet
    ASSERT_EQ(DrawAll(), 1);

    // The same two lines with a solid pen 2 units wide, drawn on paper of its own.
    Canvas reference(kWidth, kHeight, crPaper);
    CPen pen(PS_SOLID, 2, crCross);
    CPen* pOld = reference.dc()->SelectObject(&pen);
    reference.dc()->MoveTo(60, 60);
    reference.dc()->LineTo(116, 96);
    reference.dc()->MoveTo(60, 96);
    reference.dc()->LineTo(116, 60);
    reference.dc()->SelectObject(pOld);
    int nCross = 0;
    for (int y = 50; y < 106; ++y)
        for (int x = 50; x < 126; ++x) {
            ASSERT_EQ(At(x, y), reference.at(x, y)) << x << "," << y;
            nCross += At(x, y) == crCross;
        }
    // Two units wide: about twice the pixels of two one-pixel lines 56 wide.
    EXPECT_GT(nCross, 4 * 56 - 20);
    EXPECT_EQ(InkedWindow(), nCross);
}

TEST_F(Drawing, FramesOfTheParameterViewAndOfItsFirstView) {
    CParmViewCoordinator* pParmView = MakeTwoViewParmView(60, 60);
    pParmView->m_nFlags = 0x100;
    DrawAll();
    Clear();
    Head().SetParmViewFrame(1, "", "");
    ASSERT_EQ(DrawAll(), 1);
    // A solid black frame one pixel outside the rectangle (60, 60, 116, 96), nothing else.
    for (int x = 59; x <= 116; ++x) {
        EXPECT_EQ(At(x, 59), crBlack) << x;
        EXPECT_EQ(At(x, 96), crBlack) << x;
    }
    for (int y = 59; y <= 96; ++y) {
        EXPECT_EQ(At(59, y), crBlack) << y;
        EXPECT_EQ(At(116, y), crBlack) << y;
    }
    EXPECT_EQ(InkedWindow(), 2 * 58 + 2 * 36);

    // The view frame goes round the first view only.
    Clear();
    Head().SetParmViewFrame(0, "", "");
    Head().SetViewFrame(1, "", "");
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_EQ(At(59, 59), crBlack);
    EXPECT_EQ(At(76, 76), crBlack);
    EXPECT_EQ(InkedWindow(), 4 * 17);
}

TEST_F(Drawing, TheTitleIsWrittenAboveTheOrigin) {
    CParmViewCoordinator* pParmView = MakeTwoViewParmView(60, 80);
    ASSERT_NE(pParmView->m_pTitleView, nullptr);
    pParmView->m_pTitleView->SetTitle("Cooler 7");
    ASSERT_EQ(DrawAll(), 1);
    const CSize szText = CClientDC(&wnd).GetTextExtent(CString("Cooler 7"));
    ASSERT_GT(szText.cx, 0);
    const CRect rcText(60, 80 - szText.cy - 2, 60 + szText.cx, 78);
    EXPECT_EQ(pParmView->m_pTitleView->m_rect, rcText);
    EXPECT_GT(Inked(rcText), 0);
    EXPECT_EQ(Inked(CRect(0, 0, kWidth, 80)), Inked(rcText)) << "the text ends 2 units above the origin";
    // The size of the mimic takes the title in.
    EXPECT_EQ(Head().GetMinMimicSize(), CRect(60, rcText.top, std::max<LONG>(116, rcText.right), 116));
}

TEST_F(Drawing, EachViewLeavesTheContextsColoursAsItFoundThem) {
    // A value in red on one parameter view, and a title on the next one, drawn after it.
    const APPLKEY keyValue = Key("001:001", "CaseCtl-2", "Page1", 20, 40);
    DERODEECT text = TextViewDescription("CaseCtl-2", "Page1", 1, "T");
    text.crText = crRed;
    ASSERT_EQ(Add(text, keyValue), 1);
    CParmViewCoordinator* pValue = Find(keyValue);
    const APPLKEY keyTitle = Key("001:001", "CaseCtl-2", "Page1", 60, 140);
    ASSERT_GT(CreateKey(keyTitle), 0);
    CParmViewCoordinator* pTitled = Find(keyTitle);
    pTitled->m_pTitleView->SetTitle("Cooler 7");
    // The first poll cycle brought the value.
    *pValue->m_pFirstView->Cell() = 4.0f;
    pValue->m_pFirstView->m_nFlags = 0x100;
    pValue->m_nFlags = 0x100;

    constexpr COLORREF crHostText = RGB(0, 0, 160);
    constexpr COLORREF crHostBack = RGB(0, 160, 0);
    const auto pixelsIn = [this](const CRect& rc, auto pick) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += pick(At(x, y)) ? 1 : 0;
        return n;
    };
    // Red on white keeps green and blue equal; the host's blue on white, red and green.
    const auto reddish = [](COLORREF cr) { return cr != crPaper && GetGValue(cr) == GetBValue(cr); };
    const auto hostish = [](COLORREF cr) { return cr != crPaper && GetRValue(cr) == GetGValue(cr); };
    for (int nCycle = 1; nCycle <= 2; ++nCycle) {
        SCOPED_TRACE(nCycle);
        Clear();
        m_pDC->SetTextColor(crHostText);
        m_pDC->SetBkColor(crHostBack);
        Head().RedrawObj(&wnd);
        ASSERT_EQ(DrawAll(), 1);
        const CRect rcValue = pValue->m_pFirstView->m_rect;
        const CRect rcTitle = pTitled->m_pTitleView->m_rect;
        ASSERT_GT(Inked(rcValue), 0);
        EXPECT_EQ(pixelsIn(rcValue, reddish), Inked(rcValue));
        ASSERT_GT(Inked(rcTitle), 0);
        EXPECT_EQ(pixelsIn(rcTitle, hostish), Inked(rcTitle)) << "the title in the host's colour";
        EXPECT_EQ(m_pDC->GetTextColor(), crHostText);
        EXPECT_EQ(m_pDC->GetBkColor(), crHostBack);
    }
}

TEST_F(Drawing, UnchangedParameterViewsOutsideTheClipAreSkipped) {
    CParmViewCoordinator* pA = MakeTwoViewParmView(20, 20);
    CParmViewCoordinator* pB = MakeTwoViewParmView(200, 150, "001:002");
    ASSERT_EQ(ChainReader::Length(Head()), 2);
    const CRect rcNowhere(0, 200, 10, 210);

    // Changed parameter views are drawn wherever the clip is.
    Head().RedrawObj(&wnd);
    ASSERT_EQ(Head().DrawZiz(m_pDC.get(), rcNowhere), 1);
    EXPECT_TRUE(HasSymbol("InitWait", 1, StatePoint(pA->m_rect, 1)));
    EXPECT_TRUE(HasSymbol("InitWait", 1, StatePoint(pB->m_rect, 1)));
    EXPECT_EQ(pA->m_bChanged + pB->m_bChanged, 0);
    // The second time nothing is drawn.
    Clear();
    ASSERT_EQ(Head().DrawZiz(m_pDC.get(), rcNowhere), 1);
    EXPECT_EQ(InkedWindow(), 0);
    // An unchanged parameter view that meets the clip is drawn again, the other is not.
    ASSERT_EQ(Head().DrawZiz(m_pDC.get(), CRect(0, 0, 30, 30)), 1);
    EXPECT_TRUE(HasSymbol("InitWait", 1, StatePoint(pA->m_rect, 1)));
    EXPECT_EQ(Inked(CRect(150, 100, kWidth, kHeight)), 0);

    // A dragged parameter view is left to the moving logic, and stays marked.
    Clear();
    pB->m_bMoving = 1;
    Head().RedrawObj(&wnd);
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_EQ(Inked(CRect(150, 100, kWidth, kHeight)), 0);
    EXPECT_EQ(pB->m_bChanged, 1);
    EXPECT_EQ(pA->m_bChanged, 0);
    pB->m_bMoving = 0;

    // WM_ACTIVATE marks the chain for redrawing, as RedrawObj does.
    MSG msg{wnd.GetSafeHwnd(), WM_ACTIVATE, 1, 0, 0, {0, 0}};
    EXPECT_EQ(Head().RelayEvent(&msg), 0);
    EXPECT_EQ(pA->m_bChanged, 1);
    EXPECT_EQ(pB->m_bChanged, 1);
}

TEST_F(Drawing, DrawZizWithoutContextDrawsNothingAndSetsTransparentText) {
    MakeTwoViewParmView(60, 60);
    EXPECT_EQ(Head().DrawZiz(nullptr, CRect(0, 0, kWidth, kHeight)), 0);
    EXPECT_EQ(Head().DrawZiz(nullptr, 0), 0);
    EXPECT_EQ(FirstParmView()->m_bChanged, 1);
    m_pDC->SetBkMode(OPAQUE);
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_EQ(m_pDC->GetBkMode(), TRANSPARENT);
}

TEST_F(Drawing, TheClipOfAScrolledWindowIsItsClientAreaMovedByThePosition) {
    // On a canvas taller than the window, so that what lies below the window can be seen.
    Canvas canvas(kWidth, 2 * kHeight, crPaper);
    CParmViewCoordinator* pHigh = MakeTwoViewParmView(20, 30);                     // (20, 30, 76, 66)
    CParmViewCoordinator* pLow = MakeTwoViewParmView(20, kHeight + 10, "001:002"); // below the window
    ASSERT_EQ(Head().DrawZiz(canvas.dc(), 0), 1);                                  // both changed: both drawn
    const CPoint ptHigh = StatePoint(pHigh->m_rect, 1);
    const CPoint ptLow = StatePoint(pLow->m_rect, 1);
    const CRect rcHigh(ptHigh, CSize(16, 16));
    const CRect rcLow(ptLow, CSize(16, 16));

    struct Case {
        int nScrollY;
        bool bHigh;
        bool bLow;
    };
    for (const Case& c : {Case{0, true, false}, Case{100, false, true}}) {
        SCOPED_TRACE(c.nScrollY);
        wnd.SetScrollRange(SB_VERT, 0, 1000, FALSE);
        wnd.SetScrollPos(SB_VERT, c.nScrollY, FALSE);
        canvas.dc()->FillSolidRect(0, 0, kWidth, 2 * kHeight, crPaper);
        ASSERT_EQ(Head().DrawZiz(canvas.dc(), 0), 1);
        int nHigh = 0;
        int nLow = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                nHigh += canvas.at(rcHigh.left + x, rcHigh.top + y) != crPaper;
                nLow += canvas.at(rcLow.left + x, rcLow.top + y) != crPaper;
            }
        EXPECT_EQ(nHigh > 0, c.bHigh);
        EXPECT_EQ(nLow > 0, c.bLow);
    }
}

TEST_F(Drawing, TheSizeOfTheMimic) {
    EXPECT_EQ(Head().GetMinMimicSize(), CRect(0, 0, 0, 0)) << "no parameter views";
    MakeTwoViewParmView(60, 60);
    // A parameter view without views of a second element, crossed out: laid out first, 32 by 32.
    ASSERT_EQ(CreateKey(Key("001:002", "CaseCtl-2", "Page1", 200, 150)), 2);
    ViewsReader::FirstParmView(*ChainReader::Next(Head()))->m_nFlags |= 0x400;
    ASSERT_EQ(DrawAll(), 1); // lays out the title views: unit squares above and left of the origins
    EXPECT_EQ(Head().GetMinMimicSize(), CRect(59, 59, 201, 151)) << "unchanged: not laid out";
    Head().RedrawObj(&wnd);
    EXPECT_EQ(Head().GetMinMimicSize(), CRect(59, 59, 232, 182));
}

TEST_F(Drawing, APictureOfASampleMimic) {
    // A case with a fan symbol, two values with their units, a title and a link to another mimic.
    const APPLKEY keyCase = Key("001:001", "CaseCtl-2", "Page1", 30, 40);
    ASSERT_EQ(CreateKey(keyCase), 1);
    DERODEECT fan = SymbolDescription("CaseCtl-2", "Page1", 1);
    SetField(fan.aSymbols[0].szSymbol, "fan");
    ASSERT_EQ(Add(fan, keyCase), 1);
    DERODEECT air = TextViewDescription("CaseCtl-2", "Page1", 2, "Air", 2);
    air.nPosX = 20;
    air.nPosY = 0;
    air.byParType = 250;
    SetField(air.szTrailText, "C");
    ASSERT_EQ(Add(air, keyCase), 2);
    DERODEECT evap = TextViewDescription("CaseCtl-2", "Page1", 3, "Evap", 3);
    evap.nPosX = 20;
    evap.nPosY = 16;
    evap.byParType = 250;
    evap.crText = RGB(0, 0, 160);
    SetField(evap.szTrailText, "C");
    ASSERT_EQ(Add(evap, keyCase), 3);
    CParmViewCoordinator* pCase = FirstParmView();
    const float afValues[] = {1.0f, 4.2f, -12.5f};
    int i = 0;
    for (CObjView* pView = pCase->m_pFirstView; pView; pView = pView->Next(), ++i) {
        *pView->Cell() = afValues[i];
        pView->m_nFlags = 0x100;
    }
    pCase->m_nFlags = 0x100;
    pCase->m_pTitleView->SetTitle("Case 1");
    Head().SetMimicRef(keyCase, 7, "Machine room");

    // A selected one, a crossed-out one, one waiting, one warning and one in error.
    struct Other {
        const char* szSysAdr;
        WORD x, y;
        int nFlags;
        const char* szTitle;
    };
    const Other aOthers[] = {{"001:002", 170, 40, 0x120, "Selected"},
                             {"001:003", 30, 140, 0x500, "Crossed out"},
                             {"001:004", 130, 140, 0x102, "Waiting"},
                             {"001:005", 200, 140, 0x140, "Warning"},
                             {"001:006", 260, 140, 0x900, "Error"}};
    for (const Other& o : aOthers) {
        CParmViewCoordinator* p = MakeTwoViewParmView(o.x, o.y, o.szSysAdr);
        ASSERT_NE(p, nullptr);
        for (CObjView* pView = p->m_pFirstView; pView; pView = pView->Next()) {
            *pView->Cell() = 1.0f;
            pView->m_nFlags = 0x100;
        }
        p->m_nFlags = o.nFlags;
        p->m_pTitleView->SetTitle(o.szTitle);
    }
    Head().SetParmViewFrame(1, "", "Page1");
    ASSERT_EQ(DrawAll(), 1);
    EXPECT_GT(InkedWindow(), 0);

    const std::filesystem::path dir = std::filesystem::path(DERODE_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "sample-mimic.png").string();
    EXPECT_TRUE(PlatformSaveWindowPng(wnd.GetSafeHwnd(), file.c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

} // namespace
