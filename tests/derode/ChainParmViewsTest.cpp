// Parameter views on the controller chain: Create and ParmViewExist, the tools of parameter views when
// elements are emptied and destroyed, mimic references and the boolean texts of the chain.
#include "MimicWindow.h"

#include "ObjView.h"
#include "ParmViewCoordinator.h"
#include "SymbolView.h"

#include <memory>

namespace {

// The parameter views of an element, read through the members' own class.
class ParmViewReader : public CDerOdeect {
public:
    ParmViewReader() = delete;
    static CParmViewCoordinator* First(const CDerOdeect& element) {
        return element.*(&ParmViewReader::m_pFirstParmView);
    }
    static CParmViewCoordinator* Exist(CDerOdeect& element, const APPLKEY& key) {
        return (element.*(&ParmViewReader::ParmViewExist))(key);
    }
    static int Count(const CDerOdeect& element) {
        int n = 0;
        for (const CParmViewCoordinator* p = First(element); p; p = p->m_pNext)
            ++n;
        return n;
    }
};

using ChainParmViews = MimicWindowTest;

CString ToolText(CToolTipCtrl* pTip, CWnd* pWnd, UINT nId) {
    CString cs;
    pTip->GetText(cs, pWnd, nId);
    return cs;
}

// A symbol view as the first view of a parameter view, as adding one would make it.
void GiveAView(CParmViewCoordinator* pParmView) {
    auto* pView = new CSymbolView(pParmView->m_rect.left, pParmView->m_rect.top, nullptr);
    pView->m_byViewNo = 1;
    pParmView->m_pFirstView = pView;
}

} // namespace

TEST_F(ChainParmViews, CreateGivesTheResultsOfTheWalk) {
    struct Step {
        APPLKEY key;
        int nResult;
        int nChain;     // elements afterwards
        int nHeadViews; // parameter views of the head afterwards
    };
    const Step steps[] = {
        {Key("001:001", "CaseCtl-2", "Page1", 10, 10), 1, 1, 1}, // the empty head takes it
        {Key("001:001", "CaseCtl-2", "Page2", 10, 10), 1, 1, 2}, // another mimic name
        {Key("001:001", "CaseCtl-2", "Page1", 10, 20), 2, 1, 3}, // another position
        {Key("001:001", "CaseCtl-2", "Page1", 10, 10), -3, 1, 3},
        {Key("001:001", "CaseCtl-3", "Page1", 30, 30), -5, 1, 3}, // the address has another type name
        {Key("001:002", "CaseCtl-2", "Page1", 10, 10), 2, 2, 3},  // a new element, counted from the head
        {Key("001:002", "CaseCtl-2", "Page1", 50, 50), 1, 2, 3},  // the second's own result, unchanged
        {Key("001:003", "ColdRoom", "Page1", 5, 5), 2, 3, 3},     // appended behind the second
        {Key("001:003", "ColdRoom", "", 5, 5), -2, 3, 3},
        {Key("001:003", "", "Page1", 5, 5), -2, 3, 3},
        {Key("000:000", "ColdRoom", "Page1", 5, 5), -2, 3, 3},
        {Key("001:003", "ColdRoom", "Page1", 0, 5), -2, 3, 3},
        {Key("001:003", "ColdRoom", "Page1", 5, 0), -2, 3, 3},
    };
    CDerOdeect head(&wnd);
    for (const Step& step : steps) {
        APPLKEY key = step.key;
        EXPECT_EQ(head.Create(key), step.nResult)
            << step.key.szSysAdr << " " << step.key.szName << " " << step.key.szMimic << " " << step.key.nPosX
            << "," << step.key.nPosY;
        EXPECT_EQ(ChainReader::Length(head), step.nChain);
        EXPECT_EQ(ParmViewReader::Count(head), step.nHeadViews);
    }
    EXPECT_EQ(ParmViewReader::Count(*ChainReader::Next(head)), 2);
    EXPECT_EQ(ParmViewReader::Count(*ChainReader::Next(*ChainReader::Next(head))), 1);
    // One tool per parameter view, ids from the counter in order of creation.
    EXPECT_EQ(Tip()->GetToolCount(), 6);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 6);
    EXPECT_EQ(ToolText(Tip(), &wnd, 1), "001:001 Page1");
    EXPECT_EQ(ToolText(Tip(), &wnd, 2), "001:001 Page2");
    EXPECT_EQ(ToolText(Tip(), &wnd, 6), "001:003 Page1");
}

TEST_F(ChainParmViews, AnEmptyHeadIsNamedBeforeTheKeyIsChecked) {
    CDerOdeect head(&wnd);
    APPLKEY key = Key("000:000", "CaseCtl-2");
    EXPECT_EQ(head.Create(key), -2);
    EXPECT_EQ(ChainReader::Name(head), "CaseCtl-2");
    EXPECT_EQ(ChainReader::SysAdr(head), "000:000");
    EXPECT_EQ(ParmViewReader::First(head), nullptr);
}

TEST_F(ChainParmViews, OnlyAnEmptyHeadNeedsAWindowHandle) {
    {
        CDerOdeect head(&wnd);
        wnd.DestroyWindow();
        APPLKEY key = Key("001:001", "CaseCtl-2");
        EXPECT_EQ(head.Create(key), -1);
        EXPECT_EQ(head.IsEmpty(), &head);
    }
    ASSERT_TRUE(wnd.CreateEx(0, kClass, "mimic", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr));
    CDerOdeect head(&wnd);
    APPLKEY key = Key("001:001", "CaseCtl-2");
    ASSERT_EQ(head.CreateDerOde(key), 1);
    wnd.DestroyWindow();
    // A named element makes no window check; the control that exists takes no tool for a window
    // that is gone, so the parameter view has none.
    EXPECT_EQ(head.Create(key), 1);
    ASSERT_NE(ParmViewReader::First(head), nullptr);
    EXPECT_EQ(ParmViewReader::First(head)->m_nToolId, -1);
}

TEST_F(ChainParmViews, CreateMakesTheSharedControlWhenThereIsNone) {
    CDerOdeect head(&wnd);
    APPLKEY first = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(head.Create(first), 1);

    // WM_NCDESTROY deletes the control but keeps the counter: ids go on.
    MSG msg{wnd.GetSafeHwnd(), WM_NCDESTROY, 0, 0, 0, {0, 0}};
    ASSERT_EQ(head.RelayEvent(&msg), 1);
    ASSERT_EQ(Tip(), nullptr);
    APPLKEY second = Key("001:001", "CaseCtl-2", "Page1", 20, 10);
    EXPECT_EQ(head.Create(second), 1);
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->GetToolCount(), 1);
    EXPECT_EQ(ToolText(Tip(), &wnd, 2), "001:001 Page1");
    PLATFORM_TOOLTIP_STATE state{};
    ASSERT_TRUE(PlatformGetToolTipState(Tip()->GetSafeHwnd(), &state));
    EXPECT_TRUE(state.bActive);

    // DeleteAllViews(1) deletes it and resets the counter: the next Create starts again at 1.
    head.DeleteAllViews(1);
    ASSERT_EQ(Tip(), nullptr);
    EXPECT_EQ(head.Create(first), 1);
    ASSERT_NE(Tip(), nullptr);
    APPLKEY third = Key("001:001", "CaseCtl-2", "Page1", 30, 10);
    EXPECT_EQ(head.Create(second), 1);
    EXPECT_EQ(head.Create(third), 2);
    for (UINT nId = 1; nId <= 3; ++nId)
        EXPECT_EQ(ToolText(Tip(), &wnd, nId), "001:001 Page1") << nId;
}

TEST_F(ChainParmViews, AfterTheWindowIsGoneParameterViewsAreMadeWithoutTool) {
    CDerOdeect head(&wnd);
    APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(head.CreateDerOde(key), 1);
    MSG msg{wnd.GetSafeHwnd(), WM_NCDESTROY, 0, 0, 0, {0, 0}};
    ASSERT_EQ(head.RelayEvent(&msg), 1);
    wnd.DestroyWindow();
    // A new control is made (a popup needs no owner), but no tool can be registered for a window
    // that is gone: the parameter view has neither tool nor title view.
    EXPECT_EQ(head.Create(key), 1);
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(ParmViewReader::First(head)->m_nToolId, -1);
    EXPECT_EQ(ParmViewReader::First(head)->m_pTitleView, nullptr);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 1);
}

TEST_F(ChainParmViews, TheFirstParameterViewGetsTheChainsBooleanTexts) {
    CDerOdeect head(&wnd);
    CObjView::SetBoolText("On", "Off");
    APPLKEY key = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(head.Create(key), 1);
    CString csOn, csOff;
    CParmViewCoordinator::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "on"); // CDerOdeect::m_csOn, lower case
    EXPECT_EQ(csOff, "off");
    // The views' pair is not touched: the parameter view has no views yet.
    CObjView::GetBoolText(csOn, csOff);
    EXPECT_EQ(csOn, "On");
    ParmViewReader::First(head)->SetBoolText("On", "Off");
}

TEST_F(ChainParmViews, ParmViewExistLooksOnlyAtTheElementWithTheKeysIdentity) {
    CDerOdeect head(&wnd);
    APPLKEY a = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    APPLKEY b = Key("001:001", "CaseCtl-2", "Page1", 20, 10);
    APPLKEY c = Key("001:002", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(head.Create(a), 1);
    ASSERT_EQ(head.Create(b), 1);
    ASSERT_EQ(head.Create(c), 2);
    CParmViewCoordinator* pFirst = ParmViewReader::First(head);
    EXPECT_EQ(ParmViewReader::Exist(head, a), pFirst);
    EXPECT_EQ(ParmViewReader::Exist(head, b), pFirst->m_pNext);
    EXPECT_EQ(ParmViewReader::Exist(head, Key("001:001", "CaseCtl-2", "Page1", 30, 10)), nullptr);
    EXPECT_EQ(ParmViewReader::Exist(head, Key("001:001", "CaseCtl-2", "page1", 10, 10)), nullptr);
    // The chain is not searched: another element's address or name gives null at once.
    EXPECT_EQ(ParmViewReader::Exist(head, c), nullptr);
    EXPECT_EQ(ParmViewReader::Exist(head, Key("001:001", "Other", "Page1", 10, 10)), nullptr);
    CDerOdeect& second = *ChainReader::Next(head);
    EXPECT_EQ(ParmViewReader::Exist(second, c), ParmViewReader::First(second));
}

TEST_F(ChainParmViews, TheToolsOfParameterViewsGoWithThem) {
    auto pHead = std::make_unique<CDerOdeect>(&wnd);
    // One element: with a second one, the successor's destruction would find the control without
    // tools and delete it.
    const APPLKEY keys[] = {
        Key("001:001", "CaseCtl-2", "Page1", 10, 10), Key("001:001", "CaseCtl-2", "Page1", 20, 10),
        Key("001:001", "CaseCtl-2", "Page2", 10, 10), Key("001:001", "CaseCtl-2", "Page2", 20, 10)};
    for (APPLKEY key : keys)
        ASSERT_GT(pHead->Create(key), 0);
    ASSERT_EQ(Tip()->GetToolCount(), 4);

    // The host's window activation marks every parameter view and view for redrawing.
    CParmViewCoordinator* pFirst = ParmViewReader::First(*pHead);
    GiveAView(pFirst);
    pFirst->m_bChanged = 0;
    pFirst->m_pFirstView->m_bChanged = 0;
    pFirst->m_pTitleView->m_bChanged = 0;
    MSG activate{wnd.GetSafeHwnd(), WM_ACTIVATE, 0, 0, 0, {0, 0}};
    EXPECT_EQ(pHead->RelayEvent(&activate), 0);
    EXPECT_EQ(pFirst->m_bChanged, 1);
    EXPECT_EQ(pFirst->m_pFirstView->m_bChanged, 1);
    EXPECT_EQ(pFirst->m_pTitleView->m_bChanged, 1);

    // Emptied without deleting the control: its tools are gone, the control stays.
    pHead->DeleteAllViews(0);
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->GetToolCount(), 0);
    EXPECT_EQ(ParmViewReader::First(*pHead), nullptr);

    // Destroyed: the tools of every element go, and with no tools left the control goes too.
    for (APPLKEY key : keys)
        ASSERT_GT(pHead->Create(key), 0);
    APPLKEY other = Key("001:002", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(pHead->Create(other), 2);
    ASSERT_EQ(Tip()->GetToolCount(), 5);
    pHead.reset();
    EXPECT_EQ(Tip(), nullptr);
}

TEST_F(ChainParmViews, MimicReferencesFollowTheWalkRules) {
    CDerOdeect head(&wnd);
    APPLKEY first = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    APPLKEY second = Key("001:002", "CaseCtl-2", "Page1", 10, 10); // same mimic name and position
    ASSERT_EQ(head.Create(first), 1);
    ASSERT_EQ(head.Create(second), 2);

    head.SetMimicRef(second, 42, "Machines");
    CString csMimic = "untouched";
    EXPECT_EQ(head.GetMimicRef(first, csMimic), 0);
    EXPECT_EQ(csMimic, "");
    EXPECT_EQ(head.GetMimicRef(second, csMimic), 42);
    EXPECT_EQ(csMimic, "Machines");

    // The type name is not compared; mimic name and position are, exactly.
    struct Case {
        APPLKEY key;
        unsigned short nRef;
    };
    const Case cases[] = {
        {Key("001:002", "Whatever", "Page1", 10, 10), 42},
        {Key("001:002", "CaseCtl-2", "page1", 10, 10), 0xFFFF},
        {Key("001:002", "CaseCtl-2", "Page1", 11, 10), 0xFFFF},
        {Key("001:009", "CaseCtl-2", "Page1", 10, 10), 0xFFFF},
    };
    for (const Case& c : cases) {
        csMimic = "untouched";
        const unsigned short nRef = head.GetMimicRef(c.key, csMimic);
        EXPECT_EQ(nRef, c.nRef) << c.key.szSysAdr << c.key.szName << c.key.szMimic << c.key.nPosX;
        EXPECT_EQ(csMimic, c.nRef == 0xFFFF ? "untouched" : "Machines");
    }

    // Reference 0 removes the link but keeps the name.
    head.SetMimicRef(second, 0, "Kept");
    EXPECT_EQ(head.GetMimicRef(second, csMimic), 0);
    EXPECT_EQ(csMimic, "Kept");

    // An element without parameter views ends the walk; so does a parameter view without title view.
    APPLKEY bare = Key("001:003", "Bare");
    ASSERT_EQ(head.CreateDerOde(bare), 3);
    csMimic = "untouched";
    head.SetMimicRef(bare, 5, "X");
    EXPECT_EQ(head.GetMimicRef(bare, csMimic), 0xFFFF);
    EXPECT_EQ(csMimic, "untouched");
    CParmViewCoordinator* pParmView = ParmViewReader::First(head);
    delete pParmView->m_pTitleView;
    pParmView->m_pTitleView = nullptr;
    head.SetMimicRef(first, 5, "X");
    EXPECT_EQ(head.GetMimicRef(first, csMimic), 0xFFFF);
}

TEST_F(ChainParmViews, BoolTextsReachEveryElementAsAPair) {
    CDerOdeect head(&wnd);
    APPLKEY withViews = Key("001:001", "CaseCtl-2", "Page1", 10, 10);
    APPLKEY withoutViews = Key("001:002", "CaseCtl-2", "Page1", 10, 10);
    ASSERT_EQ(head.Create(withViews), 1);
    ASSERT_EQ(head.Create(withoutViews), 2);
    CDerOdeect& second = *ChainReader::Next(head);
    GiveAView(ParmViewReader::First(second)); // only the second element's parameter view has views

    struct Expect {
        const char* szChain;
        const char* szParmView;
        const char* szView;
    };
    const auto check = [](const Expect& e, const char* szWhat) {
        CString csOn, csOff;
        EXPECT_EQ(CDerOdeect::m_csOn, e.szChain) << szWhat;
        CParmViewCoordinator::GetBoolText(csOn, csOff);
        EXPECT_EQ(csOn, e.szParmView) << szWhat;
        CObjView::GetBoolText(csOn, csOff);
        EXPECT_EQ(csOn, e.szView) << szWhat;
    };
    CObjView::SetBoolText("On", "Off");
    check({"on", "on", "On"}, "after Create");

    head.SetBoolText("Ein", "");
    check({"on", "on", "On"}, "half a pair changes nothing");
    head.SetBoolText("", "Aus");
    check({"on", "on", "On"}, "half a pair changes nothing");

    // From the head the call reaches the second element, whose parameter view has a view.
    head.SetBoolText("Ein", "Aus");
    check({"Ein", "Ein", "Ein"}, "on the head");
    EXPECT_EQ(CDerOdeect::m_csOff, "Aus");

    // On the second alone: the same module-wide pairs.
    second.SetBoolText("Ja", "Nein");
    check({"Ja", "Ja", "Ja"}, "on the second");

    // An element whose parameter views have no views: the parameter views' pair only.
    CObjView::SetBoolText("On", "Off");
    head.DeleteAllViews(0);
    ASSERT_EQ(head.Create(withViews), 1);
    head.SetBoolText("An", "Aus");
    check({"An", "An", "On"}, "no views yet");

    // An element without parameter views: the chain's pair only.
    ParmViewReader::First(head)->SetBoolText("On", "Off");
    head.DeleteAllViews(0);
    APPLKEY named = Key("001:005", "CaseCtl-2");
    ASSERT_EQ(head.CreateDerOde(named), 1);
    head.SetBoolText("Yes", "No");
    check({"Yes", "On", "On"}, "no parameter views");

    CDerOdeect::m_csOn = "on";
    CDerOdeect::m_csOff = "off";
}
