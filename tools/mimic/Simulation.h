// A small refrigeration plant that answers the host's polls: display-case controllers, cold rooms and
// a compressor pack (by type name: "CaseCtl...", "ColdRoom...", "PackCtl..."; any other controller
// answers 0), with temperatures drifting around their set points, defrost cycles, fans and
// compressors switching with the load, and three events on a fixed timeline:
//   - the case controller with the highest address never answers (its node is not commissioned);
//   - the case controller before it answers until cycle kSilentFrom - 1 and then falls silent;
//   - the first cold room's door opens at cycle kDoorOpensAt and stays open; from cycle
//     kDoorAlarmAt on the room reports its alarm.
// Each value is a function of the seed, the cycle and the parameter alone: the same seed gives the
// same answers in every run, whatever the order of the cycles and of the poll.
#pragma once

#include <DerOde.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mimic {

struct Controller {
    std::string address;
    std::string typeName;
};

struct Reading {
    KIVPARID id{};
    float value = 0;
};

struct CycleAnswers {
    std::vector<Reading> readings;         // in poll order, for the controllers that answered
    std::vector<std::string> alarms;       // answering controllers that report an alarm
    std::vector<std::string> notAnswering; // polled controllers that gave no answer (yet)
    std::vector<std::string> failed;       // polled controllers whose reads failed: no connection, timeout
    std::vector<std::string> requests;     // what the source sent, a line each ("<address> unit ...")
};

class PlantSimulation {
public:
    static constexpr int kSilentFrom = 5;
    static constexpr int kDoorOpensAt = 3;
    static constexpr int kDoorAlarmAt = 4;

    PlantSimulation(std::vector<Controller> controllers, std::uint64_t seed);

    // The answers of cycle 1, 2, ... to a poll of these parameters.
    CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll) const;

private:
    enum class Kind { Case, Room, Pack, Other };
    struct Member {
        Controller controller;
        Kind kind = Kind::Other;
        int index = 0; // among the controllers of its kind, by address
    };

    const Member* find(const KIVPARID& id) const;
    bool answers(const Member& member, int cycle) const;
    bool alarmed(const Member& member, int cycle) const;
    float value(const Member& member, const KIVPARID& id, int cycle) const;
    float caseValue(const Member& member, const KIVPARID& id, int cycle) const;
    float roomValue(const Member& member, const KIVPARID& id, int cycle) const;
    float packValue(const Member& member, const KIVPARID& id, int cycle) const;
    // Uniform in [-amplitude, amplitude], fixed by the seed, the cycle, the parameter and salt.
    double noise(double amplitude, int cycle, const KIVPARID& id, int salt) const;

    std::vector<Member> m_members; // by address
    int m_caseCount = 0;
    std::uint64_t m_seed;
};

} // namespace mimic
