// The shared tooltip control fed through the controller chain: relayed messages counted at the
// control, its deletion by WM_NCDESTROY, and switching it off and on with a tip under the test clock.
#include "MimicWindow.h"

#include <memory>

namespace {

class ToolTipsTest : public MimicWindowTest {
protected:
    void SetUp() override {
        MimicWindowTest::SetUp();
        head = std::make_unique<CDerOdeect>(&wnd);
    }
    // A chain of n elements on the mimic window.
    void MakeChain(int n) {
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(head->CreateDerOde(NumberedKey(i)), i);
    }
    void TearDown() override {
        head.reset();
        MimicWindowTest::TearDown();
    }
    // The mouse rests on (x, y) for the control's initial delay.
    void RestMouseAt(int x, int y) {
        MSG move = MouseMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, x, y);
        Tip()->RelayEvent(&move);
        PlatformAdvanceClock(static_cast<DWORD>(Tip()->GetDelayTime(TTDT_INITIAL)) + 1);
        PlatformDispatchPending();
    }
    bool TipShown() {
        PLATFORM_TOOLTIP_STATE state{};
        EXPECT_TRUE(PlatformGetToolTipState(Tip()->GetSafeHwnd(), &state));
        return state.bShown;
    }

    std::unique_ptr<CDerOdeect> head;
};

TEST_F(ToolTipsTest, AMouseMessageIsRelayedOnceForEveryElement) {
    for (const int nElements : {1, 3}) {
        SCOPED_TRACE(nElements);
        head->DeleteAllViews(0);
        MakeChain(nElements);
        ControlMessageCounter counter(Tip());
        MSG move = MouseMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, 40, 30);
        EXPECT_EQ(head->RelayEvent(&move), 1);
        EXPECT_EQ(counter.relayed, nElements);
        EXPECT_EQ(counter.activated, nElements); // each relay is preceded by an activation
        EXPECT_EQ(counter.lastRelayed, WM_MOUSEMOVE);
    }
}

TEST_F(ToolTipsTest, WmActivateIsNotRelayed) {
    MakeChain(3);
    ControlMessageCounter counter(Tip());
    MSG activate{wnd.GetSafeHwnd(), WM_ACTIVATE, 1, 0, 0, {0, 0}};
    EXPECT_EQ(head->RelayEvent(&activate), 0);
    EXPECT_EQ(counter.relayed, 0);
    EXPECT_EQ(counter.activated, 0);
    EXPECT_EQ(head->RelayEvent(nullptr), 0);
}

TEST_F(ToolTipsTest, WmNcDestroyDeletesTheControlOnce) {
    MakeChain(2);
    CDerOdeect::m_iToolTipCount = 4;
    MSG ncDestroy{wnd.GetSafeHwnd(), WM_NCDESTROY, 0, 0, 0, {0, 0}};
    EXPECT_EQ(head->RelayEvent(&ncDestroy), 1);
    EXPECT_EQ(Tip(), nullptr);
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 4); // ids would go on from the old counter
    EXPECT_EQ(head->RelayEvent(&ncDestroy), 0);

    // Without a control nothing is relayed or switched.
    MSG move = MouseMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, 40, 30);
    EXPECT_EQ(head->RelayEvent(&move), 0);
    wnd.EnableToolTips(TRUE);
    EXPECT_EQ(head->ActivateToolTip(0), 0);
    EXPECT_TRUE(wnd.PlatformToolTipsEnabled()); // the window was not touched

    // Without a control the chain is emptied all the same.
    EXPECT_EQ(head->DeleteAllViews(0), 1);
    EXPECT_EQ(ChainReader::Length(*head), 1);
    EXPECT_EQ(ChainReader::Name(*head), "EmptyZiz");
    EXPECT_EQ(ChainReader::SysAdr(*head), "000:000");
    EXPECT_EQ(CDerOdeect::m_iToolTipCount, 0);

    // The next construction makes a new control.
    CDerOdeect other(&wnd);
    EXPECT_NE(Tip(), nullptr);
}

TEST_F(ToolTipsTest, ActivateToolTipSwitchesTheWindowAndTheControl) {
    MakeChain(3);
    ASSERT_TRUE(Tip()->AddTool(&wnd, "001:001 Page1", CRect(20, 20, 80, 60), 1));
    RestMouseAt(40, 30);
    EXPECT_TRUE(TipShown());

    {
        ControlMessageCounter counter(Tip());
        EXPECT_EQ(head->ActivateToolTip(0), 1);
        EXPECT_EQ(counter.deactivated, 3);
    }
    EXPECT_FALSE(wnd.PlatformToolTipsEnabled());
    EXPECT_FALSE(TipShown());
    // An inactive control shows nothing, however long the mouse rests on the tool.
    RestMouseAt(50, 40);
    EXPECT_FALSE(TipShown());

    EXPECT_EQ(head->ActivateToolTip(1), 1);
    EXPECT_TRUE(wnd.PlatformToolTipsEnabled());
    RestMouseAt(60, 50);
    EXPECT_TRUE(TipShown());

    // Relaying through the chain activates the control again before each relay.
    EXPECT_EQ(head->ActivateToolTip(0), 1);
    MSG move = MouseMessage(wnd.GetSafeHwnd(), WM_MOUSEMOVE, 70, 55);
    EXPECT_EQ(head->RelayEvent(&move), 1);
    PlatformAdvanceClock(static_cast<DWORD>(Tip()->GetDelayTime(TTDT_INITIAL)) + 1);
    PlatformDispatchPending();
    EXPECT_TRUE(TipShown());
    Tip()->DelTool(&wnd, 1);
}

} // namespace
