// The controller chain on a real mimic window: elements made by CreateDerOde, emptying and deleting,
// the life of the shared tooltip control, host windows without handle, and chains of thousands.
#include "MimicWindow.h"

#include <memory>
#include <string>

namespace {

using ControllerObjectTest = MimicWindowTest;

TEST_F(ControllerObjectTest, AFreshHeadIsEmptyAndMakesTheSharedControlOnTheWindow) {
    CDerOdeect head(&wnd);
    EXPECT_EQ(CDerOdeect::m_pWnd, &wnd);
    EXPECT_EQ(head.IsEmpty(), &head);
    EXPECT_EQ(ChainReader::Name(head), "EmptyZiz");
    EXPECT_EQ(ChainReader::SysAdr(head), "000:000");
    EXPECT_EQ(ChainReader::Next(head), nullptr);
    EXPECT_EQ(ChainReader::FirstUpdate(head), 1);

    ASSERT_NE(Tip(), nullptr);
    EXPECT_TRUE(IsWindow(Tip()->GetSafeHwnd()));
    EXPECT_EQ(GetParent(Tip()->GetSafeHwnd()), wnd.GetSafeHwnd());
    EXPECT_EQ(Tip()->GetToolCount(), 0);
    PLATFORM_TOOLTIP_STATE state{};
    ASSERT_TRUE(PlatformGetToolTipState(Tip()->GetSafeHwnd(), &state));
    EXPECT_TRUE(state.bActive);

    // Further objects share the control; each construction takes its window as everyone's.
    CToolTipCtrl* pTip = Tip();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, kClass, "other", 0, 0, 0, 10, 10, nullptr, nullptr));
    {
        CDerOdeect second(&other);
        EXPECT_EQ(Tip(), pTip);
        EXPECT_EQ(CDerOdeect::m_pWnd, &other);
    }
    // The second object saw the control without tools and deleted it.
    EXPECT_EQ(Tip(), nullptr);
    other.DestroyWindow();
}

struct CreateStep {
    APPLKEY key;
    int nResult;
    int nLength; // of the chain afterwards
};

TEST_F(ControllerObjectTest, CreateDerOdeGivesThePositionOfTheElementThatTookTheKey) {
    const CreateStep steps[] = {
        {Key("001:001", "CaseCtl-2"), 1, 1},  // the empty head takes it
        {Key("001:001", "CaseCtl-2"), -1, 1}, // exists already
        {Key("001:002", "CaseCtl-2"), 2, 2},  // appended
        {Key("001:003", "ColdRoom-1"), 3, 3},
        {Key("001:003", "ColdRoom-1"), -1, 3}, // matches the third element: -1, not 0 or 1
        {Key("001:002", "PackCtl-4"), 4, 4},   // identity is address and type name together
        {Key("001:001", "casectl-2"), 5, 5},   // compared exactly, case included
    };
    CDerOdeect head(&wnd);
    for (const CreateStep& step : steps) {
        SCOPED_TRACE(std::string(step.key.szSysAdr) + " " + step.key.szName);
        EXPECT_EQ(head.CreateDerOde(step.key), step.nResult);
        EXPECT_EQ(ChainReader::Length(head), step.nLength);
    }
    EXPECT_EQ(head.IsEmpty(), nullptr);
    const char* const names[] = {"CaseCtl-2", "CaseCtl-2", "ColdRoom-1", "PackCtl-4", "casectl-2"};
    const char* const addresses[] = {"001:001", "001:002", "001:003", "001:002", "001:001"};
    const CDerOdeect* pElement = &head;
    for (int i = 0; i < 5; ++i, pElement = ChainReader::Next(*pElement)) {
        EXPECT_EQ(ChainReader::Name(*pElement), names[i]) << i;
        EXPECT_EQ(ChainReader::SysAdr(*pElement), addresses[i]) << i;
    }

    // Called on a later element, the position counts from there.
    CDerOdeect* pSecond = ChainReader::Next(head);
    EXPECT_EQ(pSecond->CreateDerOde(Key("002:001", "CaseCtl-2")), 5);
    EXPECT_EQ(pSecond->CreateDerOde(Key("001:001", "CaseCtl-2")), 6); // the head is not behind it
    EXPECT_EQ(ChainReader::Length(head), 7);
}

TEST_F(ControllerObjectTest, TheEmptyHeadTakesAnyKeyUnchecked) {
    CDerOdeect head(&wnd);
    EXPECT_EQ(head.CreateDerOde(Key("000:000", "")), 1);
    EXPECT_EQ(ChainReader::SysAdr(head), "000:000");
    EXPECT_EQ(ChainReader::Name(head), "");
    EXPECT_EQ(head.IsEmpty(), &head);                             // an empty name counts as empty ...
    EXPECT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), 2); // ... but only "EmptyZiz" is refilled
}

TEST_F(ControllerObjectTest, KeyFieldsWithoutTerminatorAreReadWithinTheirSize) {
    APPLKEY key{};
    std::memset(key.szSysAdr, '7', sizeof key.szSysAdr);
    std::memset(key.szName, 'N', sizeof key.szName);
    std::memset(key.szMimic, 'M', sizeof key.szMimic);
    CDerOdeect head(&wnd);
    EXPECT_EQ(head.CreateDerOde(key), 1);
    EXPECT_EQ(ChainReader::SysAdr(head), std::string(8, '7').c_str());
    EXPECT_EQ(ChainReader::Name(head), std::string(14, 'N').c_str());
    EXPECT_EQ(head.CreateDerOde(key), -1);
}

TEST_F(ControllerObjectTest, WithoutAWindowHandleNothingIsCreated) {
    // A window object that never had a window.
    CWnd noWindow;
    {
        CDerOdeect head(&noWindow);
        EXPECT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), -1);
        EXPECT_EQ(head.IsEmpty(), &head);
    }
    // The destructor deletes the control when the window has no handle.
    EXPECT_EQ(Tip(), nullptr);

    // No window at all: construction still succeeds.
    {
        CDerOdeect head(nullptr);
        EXPECT_EQ(CDerOdeect::m_pWnd, nullptr);
        EXPECT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), -1);
        EXPECT_EQ(head.DeleteAllViews(1), 1);
    }
    EXPECT_EQ(Tip(), nullptr);
}

TEST_F(ControllerObjectTest, DeleteAllViewsEmptiesTheHeadAndDeletesTheRest) {
    CDerOdeect head(&wnd);
    ASSERT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
    EXPECT_EQ(head.DeleteAllViews(0), 1);
    EXPECT_EQ(ChainReader::Name(head), "EmptyZiz");
    EXPECT_EQ(ChainReader::SysAdr(head), "000:000");
    EXPECT_EQ(head.IsEmpty(), &head);
    // A head alone keeps the control, without tools.
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->GetToolCount(), 0);

    // The emptied head takes a key again, and the chain grows from it anew.
    ASSERT_EQ(head.CreateDerOde(Key("001:005", "ColdRoom-1")), 1);
    ASSERT_EQ(head.CreateDerOde(Key("001:006", "PackCtl-4")), 2);
    ASSERT_EQ(head.CreateDerOde(Key("001:007", "PackCtl-4")), 3);
    CDerOdeect::m_bMoveViews = 1;
    CDerOdeect::m_bMoveParmView = 1;
    CDerOdeect::m_iToolTipCount = 7;
    EXPECT_EQ(head.DeleteAllViews(1), 1);
    EXPECT_EQ(ChainReader::Length(head), 1);
    EXPECT_EQ(ChainReader::Name(head), "EmptyZiz");
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 0);
    EXPECT_EQ(CDerOdeect::m_bMoveViews, 0);
    EXPECT_EQ(CDerOdeect::m_bMoveParmView, 0);
    EXPECT_EQ(head.CreateDerOde(Key("001:005", "ColdRoom-1")), 1);
}

TEST_F(ControllerObjectTest, DeleteAllViewsWithoutTheFlagKeepsTheControlWhateverTheChainsLength) {
    CDerOdeect head(&wnd);
    CToolTipCtrl* const pControl = Tip();
    ASSERT_NE(pControl, nullptr);
    pControl->SetDelayTime(TTDT_INITIAL, 1234); // set up by the host, kept across page changes
    for (const int nElements : {1, 2, 3}) {
        SCOPED_TRACE(nElements);
        for (int i = 1; i <= nElements; ++i) {
            APPLKEY key = NumberedKey(i);
            ASSERT_GT(head.Create(key), 0);
        }
        ASSERT_EQ(Tip()->GetToolCount(), nElements);
        EXPECT_EQ(head.DeleteAllViews(0), 1);
        EXPECT_EQ(ChainReader::Length(head), 1);
        ASSERT_EQ(Tip(), pControl);
        EXPECT_EQ(Tip()->GetToolCount(), 0);
        EXPECT_EQ(Tip()->GetDelayTime(TTDT_INITIAL), 1234);
    }
}

TEST_F(ControllerObjectTest, TheDestroyedChainDeletesAControlWithoutTools) {
    {
        CDerOdeect head(&wnd);
        ASSERT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
        ASSERT_EQ(head.CreateDerOde(Key("001:002", "CaseCtl-2")), 2);
    }
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 0);
}

TEST_F(ControllerObjectTest, AControlThatHoldsToolsOutlivesTheChain) {
    {
        CDerOdeect head(&wnd);
        ASSERT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
        ASSERT_EQ(head.CreateDerOde(Key("001:002", "CaseCtl-2")), 2);
        ASSERT_TRUE(Tip()->AddTool(&wnd, "host's own tool", CRect(0, 0, 10, 10), 99));
        EXPECT_EQ(head.DeleteAllViews(0), 1);
        EXPECT_NE(Tip(), nullptr);
        CDerOdeect::m_iToolTipCount = 3;
    }
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Tip()->GetToolCount(), 1);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 3);

    // Once the window is gone, the last element deletes the control whatever it holds.
    {
        CDerOdeect head(&wnd);
        wnd.DestroyWindow();
    }
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 0);
}

TEST_F(ControllerObjectTest, AWindowDestroyedWhileTheChainHoldsIt) {
    CDerOdeect head(&wnd);
    ASSERT_EQ(head.CreateDerOde(Key("001:001", "CaseCtl-2")), 1);
    ASSERT_EQ(head.CreateDerOde(Key("001:002", "CaseCtl-2")), 2);
    const HWND hWnd = wnd.GetSafeHwnd();
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);

    EXPECT_EQ(head.CreateDerOde(Key("001:003", "CaseCtl-2")), -1);
    // The control went with its owner window; the object is still there to be told.
    ASSERT_NE(Tip(), nullptr);
    MSG move = MouseMessage(hWnd, WM_MOUSEMOVE, 5, 5);
    EXPECT_EQ(head.RelayEvent(&move), 1);
    EXPECT_EQ(head.ActivateToolTip(0), 1);
    EXPECT_EQ(head.ActivateToolTip(1), 1);
    EXPECT_EQ(head.DeleteAllViews(0), 1);
    EXPECT_EQ(ChainReader::Length(head), 1);
}

// A chain of n elements, appended at its end: each call walks one element, so the chain is built in
// linear time. Returns the last element.
CDerOdeect* AppendChain(CDerOdeect& head, int n) {
    EXPECT_EQ(head.CreateDerOde(NumberedKey(1)), 1);
    CDerOdeect* pLast = &head;
    for (int i = 2; i <= n; ++i) {
        if (pLast->CreateDerOde(NumberedKey(i)) != 2) {
            ADD_FAILURE() << "element " << i << " not appended";
            break;
        }
        pLast = ChainReader::Next(*pLast);
    }
    return pLast;
}

// Chains far longer than any recursion could walk: built, walked, emptied and destroyed.
TEST_F(ControllerObjectTest, ChainsOfTenThousandElements) {
    constexpr int kElements = 10000;
    auto pHead = std::make_unique<CDerOdeect>(&wnd);
    AppendChain(*pHead, kElements);
    EXPECT_EQ(ChainReader::Length(*pHead), kElements);
    EXPECT_EQ(pHead->CreateDerOde(NumberedKey(kElements)), -1);
    EXPECT_EQ(pHead->CreateDerOde(NumberedKey(kElements + 1)), kElements + 1);

    {
        ControlMessageCounter counter(Tip());
        MSG move = MouseMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, 5, 5);
        EXPECT_EQ(pHead->RelayEvent(&move), 1);
        EXPECT_EQ(counter.relayed, kElements + 1);
        EXPECT_EQ(pHead->ActivateToolTip(0), 1);
        EXPECT_EQ(counter.deactivated, kElements + 1);
        MSG activate{wnd.GetSafeHwnd(), WM_ACTIVATE, 1, 0, 0, {0, 0}};
        EXPECT_EQ(pHead->RelayEvent(&activate), 0);
        EXPECT_EQ(counter.relayed, kElements + 1);
    }

    EXPECT_EQ(pHead->DeleteAllViews(0), 1);
    EXPECT_EQ(ChainReader::Length(*pHead), 1);
    EXPECT_NE(Tip(), nullptr);

    AppendChain(*pHead, kElements);
    EXPECT_EQ(ChainReader::Length(*pHead), kElements);
    pHead.reset();
    EXPECT_EQ(Tip(), nullptr);
}

} // namespace
