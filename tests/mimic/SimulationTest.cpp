// The plant simulation: the same seed gives the same answers whatever the order of the cycles, the
// timeline of its events, and values that look like a refrigeration plant.
#include "Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using mimic::PlantSimulation;

KIVPARID Id(const char* address, BYTE p1, BYTE p2, BYTE type = 250) {
    KIVPARID id{};
    std::memcpy(id.szSysAdr, address, std::min(std::strlen(address), sizeof id.szSysAdr - 1));
    id.byParId1 = p1;
    id.byParId2 = p2;
    id.byParType = type;
    return id;
}

std::vector<mimic::Controller> Plant() {
    return {{"001:004", "CaseCtl-2"}, {"001:001", "CaseCtl-2"},  {"001:002", "CaseCtl-2"},
            {"001:003", "CaseCtl-2"}, {"001:005", "ColdRoom-1"}, {"001:006", "PackCtl-4"},
            {"001:007", "ColdRoom-1"}};
}

std::vector<KIVPARID> Poll() {
    std::vector<KIVPARID> poll;
    for (const char* address : {"001:001", "001:002", "001:003", "001:004"})
        for (auto [p1, p2] : {std::pair{1, 1}, {1, 2}, {2, 1}, {4, 1}})
            poll.push_back(Id(address, static_cast<BYTE>(p1), static_cast<BYTE>(p2)));
    for (const char* address : {"001:005", "001:007"})
        for (auto [p1, p2] : {std::pair{1, 1}, {2, 2}, {3, 1}})
            poll.push_back(Id(address, static_cast<BYTE>(p1), static_cast<BYTE>(p2)));
    for (auto [p1, p2] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}})
        poll.push_back(Id("001:006", static_cast<BYTE>(p1), static_cast<BYTE>(p2)));
    return poll;
}

std::vector<float> Values(const mimic::CycleAnswers& answers) {
    std::vector<float> values;
    for (const mimic::Reading& reading : answers.readings)
        values.push_back(reading.value);
    return values;
}

// The value of a parameter in a cycle's answers; NaN when it was not answered.
float ValueOf(const mimic::CycleAnswers& answers, const char* address, BYTE p1, BYTE p2) {
    for (const mimic::Reading& reading : answers.readings)
        if (std::strcmp(reading.id.szSysAdr, address) == 0 && reading.id.byParId1 == p1 &&
            reading.id.byParId2 == p2)
            return reading.value;
    return std::numeric_limits<float>::quiet_NaN();
}

TEST(PlantSimulation, TheSameSeedGivesTheSameAnswersInAnyOrder) {
    const PlantSimulation a(Plant(), 7);
    const PlantSimulation b(Plant(), 7);
    const PlantSimulation other(Plant(), 8);
    const std::vector<float> third = Values(a.answer(3, Poll()));
    b.answer(1, Poll());
    EXPECT_EQ(Values(b.answer(3, Poll())), third);
    std::vector<KIVPARID> reversed = Poll();
    std::reverse(reversed.begin(), reversed.end());
    std::vector<float> backwards = Values(a.answer(3, reversed));
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, third);
    EXPECT_NE(Values(other.answer(3, Poll())), third);
}

TEST(PlantSimulation, EventsFollowTheTimeline) {
    const PlantSimulation plant(Plant(), 1);
    for (int cycle = 1; cycle <= 12; ++cycle) {
        const mimic::CycleAnswers answers = plant.answer(cycle, Poll());
        const auto silent = [&](const char* address) {
            return std::find(answers.notAnswering.begin(), answers.notAnswering.end(), address) !=
                   answers.notAnswering.end();
        };
        EXPECT_TRUE(silent("001:004")) << "the last case controller never answers, cycle " << cycle;
        EXPECT_EQ(silent("001:003"), cycle >= PlantSimulation::kSilentFrom) << cycle;
        EXPECT_FALSE(silent("001:002")) << cycle;
        EXPECT_EQ(ValueOf(answers, "001:005", 2, 2), cycle >= PlantSimulation::kDoorOpensAt ? 1.0f : 0.0f)
            << cycle;
        EXPECT_EQ(ValueOf(answers, "001:007", 2, 2), 0.0f) << "only the first cold room's door opens";
        const bool alarm = cycle >= PlantSimulation::kDoorAlarmAt;
        EXPECT_EQ(ValueOf(answers, "001:005", 3, 1), alarm ? 1.0f : 0.0f) << cycle;
        EXPECT_EQ(answers.alarms, alarm ? std::vector<std::string>{"001:005"} : std::vector<std::string>{})
            << cycle;
    }
}

TEST(PlantSimulation, ValuesStayWhereAPlantKeepsThem) {
    const PlantSimulation plant(Plant(), 3);
    bool defrosted = false;
    for (int cycle = 1; cycle <= 20; ++cycle) {
        const mimic::CycleAnswers answers = plant.answer(cycle, Poll());
        const float defrost = ValueOf(answers, "001:001", 2, 1);
        const float air = ValueOf(answers, "001:001", 1, 1);
        if (defrost == 1.0f) {
            defrosted = true;
            EXPECT_GT(air, -20.0f) << "a defrost warms the case, cycle " << cycle;
            EXPECT_EQ(ValueOf(answers, "001:001", 4, 1), 0.0f) << "the fan stops during a defrost";
        } else {
            EXPECT_NEAR(air, -20.0f, 3.0f) << cycle;
            EXPECT_EQ(ValueOf(answers, "001:001", 4, 1), 1.0f) << cycle;
        }
        if (ValueOf(answers, "001:002", 2, 1) == 0.0f) {
            EXPECT_NEAR(ValueOf(answers, "001:002", 1, 1), 3.0f, 3.0f) << "the dairy case, cycle " << cycle;
        }
        EXPECT_NEAR(ValueOf(answers, "001:007", 1, 1), -22.0f, 1.0f) << "the freezer room, cycle " << cycle;
        EXPECT_EQ(ValueOf(answers, "001:006", 2, 1), 1.0f) << "the first compressor always runs";
        const float second = ValueOf(answers, "001:006", 2, 2);
        const float third = ValueOf(answers, "001:006", 2, 3);
        EXPECT_TRUE(second == 1.0f || third == 0.0f) << "stages switch in order, cycle " << cycle;
        EXPECT_NEAR(ValueOf(answers, "001:006", 1, 1), 1.5f, 0.6f) << "suction pressure, cycle " << cycle;
    }
    EXPECT_TRUE(defrosted);
}

} // namespace
