// The controllers' warning and error flags on the sample's Plant mimic, driven by made-up answers: set
// when a controller fails or reports an alarm, cleared when that is over (the parameter views made
// anew, at the places they have, with their views and selection), an error hiding a warning.
#include "ControllerFlags.h"
#include "ChainBuilder.h"
#include "HostWindow.h"
#include "MimicTables.h"
#include "PollLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace mimic;

// Each test builds the view chain from the sample database in SetUp and feeds cycles of failed and
// alarming addresses through it, then reads the flag bits back from the chain by controller
// address. The chain, the polling list and the flags object live as long as the test, so what one
// cycle sets is what a later one has to take away. Keys are looked up again for each check, since
// clearing makes the views anew.
constexpr unsigned kSelected = 0x20;

class ControllerFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableRead table = readMimic(std::string(DERODE_BINARY_DIR) + "/samples/plant/ri32.sqlite", "Plant");
        ASSERT_TRUE(table.mimic) << table.errors.front();
        m_mimic = std::move(*table.mimic);
        m_head = std::make_unique<CDerOdeect>(&m_window.wnd());
        const BuildOutcome built = buildChain(*m_head, m_mimic);
        ASSERT_TRUE(built.ok()) << built.errors.front();
        // Taken once, before any cycle, so that a list made after clearing can be compared with
        // it.
        m_poll = pollingList(*m_head);
        m_flags = std::make_unique<ControllerFlags>(*m_head, m_mimic);
    }
    // Runs even after a failed assertion in SetUp, when the head may not have been made yet.
    void TearDown() override {
        if (m_head)
            m_head->DeleteAllViews(1);
    }

    // One cycle with these answers, as the poll loop runs it.
    void cycle(std::vector<std::string> failed, std::vector<std::string> alarms) {
        CycleAnswers answers;
        answers.failed = std::move(failed);
        answers.alarms = std::move(alarms);
        std::vector<std::string> warnings;
        // The order matters: flags that no longer hold go before the new ones are set, so a
        // controller can pass from error to warning in a single cycle.
        m_flags->update(m_poll, answers);
        m_flags->clear(warnings);
        m_flags->set();
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }

    // Compares the address alone and returns the first match; an unknown address fails the test
    // and gives an empty key.
    APPLKEY keyOf(const char* address) {
        for (const APPLKEY& key : parmCoords(*m_head))
            if (std::strcmp(key.szSysAdr, address) == 0)
                return key;
        ADD_FAILURE() << "no parameter view of " << address;
        return {};
    }
    unsigned flagsOf(const char* address) {
        return static_cast<unsigned>(m_head->GetParmCoordFlags(keyOf(address)));
    }

    HostWindow m_window{960, 600};
    Mimic m_mimic;
    std::unique_ptr<CDerOdeect> m_head;
    std::vector<KIVPARID> m_poll;
    std::unique_ptr<ControllerFlags> m_flags;
};

TEST_F(ControllerFlagsTest, AFailedControllerShowsTheErrorUntilItAnswersAgain) {
    cycle({"001:003"}, {});
    EXPECT_EQ(flagsOf("001:003") & kErrorFlag, kErrorFlag);
    EXPECT_EQ(flagsOf("001:001") & (kErrorFlag | kWarningFlag), 0u);

    cycle({}, {});
    const APPLKEY key = keyOf("001:003");
    EXPECT_EQ(m_head->GetParmCoordFlags(key) & static_cast<int>(kErrorFlag | kWarningFlag), 0);
    EXPECT_EQ(int{key.nPosX}, 336);
    EXPECT_EQ(std::string(m_head->GetParmCoordTitle(key)), "Case 3 meat");
    // Only the name, mimic and number are filled in as the search key; a view that is found
    // returns its own number.
    for (BYTE number = 1; number <= 4; ++number) {
        DERODEECT view{};
        std::strcpy(view.szName, "CaseCtl-2");
        std::strcpy(view.szMimic, "Plant");
        view.byViewNo = number;
        EXPECT_EQ(m_head->GetViewParameters(view, "001:003"), number) << "view " << int{number};
    }
    EXPECT_EQ(pollingList(*m_head).size(), m_poll.size()) << "the same parameters are polled";
}

TEST_F(ControllerFlagsTest, AnAlarmShowsTheWarningUntilItIsGoneAndAnErrorHidesIt) {
    cycle({}, {"001:005"});
    EXPECT_EQ(flagsOf("001:005") & (kErrorFlag | kWarningFlag), kWarningFlag);
    // The address leaves the alarm list as it fails, and comparing under both bits proves that
    // exactly one is set.
    cycle({"001:005"}, {});
    EXPECT_EQ(flagsOf("001:005") & (kErrorFlag | kWarningFlag), kErrorFlag);
    cycle({}, {"001:005"});
    EXPECT_EQ(flagsOf("001:005") & (kErrorFlag | kWarningFlag), kWarningFlag)
        << "answers again with its alarm";
    cycle({}, {});
    EXPECT_EQ(flagsOf("001:005") & (kErrorFlag | kWarningFlag), 0u);
}

TEST_F(ControllerFlagsTest, ClearingKeepsTheSelectionAndTheStoredFlags) {
    // Checked beforehand, because the later checks prove nothing about keeping flags the sample
    // never had.
    ASSERT_EQ(flagsOf("001:002") & kSelected, kSelected) << "the sample stores case 2 selected";
    ASSERT_NE(flagsOf("001:001") & 0x400, 0u) << "and case 1 crossed out";
    cycle({"001:002", "001:001"}, {});
    cycle({}, {});
    EXPECT_EQ(flagsOf("001:002") & (kSelected | kErrorFlag), kSelected);
    EXPECT_EQ(flagsOf("001:001") & (0x400 | kErrorFlag), 0x400u);
}

} // namespace
