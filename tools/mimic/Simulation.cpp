#include "Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mimic {
namespace {

constexpr double kCaseSetPoints[] = {-20.0, 3.0, 2.0, -18.0};
constexpr double kRoomSetPoints[] = {2.0, -22.0};

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string addressOf(const KIVPARID& id) {
    return std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr));
}

bool is(const KIVPARID& id, int p1, int p2) {
    return id.byParId1 == p1 && id.byParId2 == p2 && id.byParId3 == 0;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Cycles since the start of the case's defrost (0 or 1), or -1 outside one: every case defrosts two
// cycles in ten, each at its own time.
int defrostStep(int caseIndex, int cycle) {
    const int phase = (cycle + 3 * caseIndex) % 10;
    return phase == 6 || phase == 7 ? phase - 6 : -1;
}

} // namespace

PlantSimulation::PlantSimulation(std::vector<Controller> controllers, std::uint64_t seed) : m_seed(seed) {
    std::sort(controllers.begin(), controllers.end(),
              [](const Controller& a, const Controller& b) { return a.address < b.address; });
    int counts[4] = {0, 0, 0, 0};
    for (Controller& controller : controllers) {
        Member member;
        member.kind = startsWith(controller.typeName, "CaseCtl")    ? Kind::Case
                      : startsWith(controller.typeName, "ColdRoom") ? Kind::Room
                      : startsWith(controller.typeName, "PackCtl")  ? Kind::Pack
                                                                    : Kind::Other;
        member.index = counts[static_cast<int>(member.kind)]++;
        member.controller = std::move(controller);
        m_members.push_back(std::move(member));
    }
    m_caseCount = counts[static_cast<int>(Kind::Case)];
}

CycleAnswers PlantSimulation::answer(int cycle, const std::vector<KIVPARID>& poll) const {
    CycleAnswers result;
    for (const KIVPARID& id : poll) {
        const Member* member = find(id);
        if (member && answers(*member, cycle)) {
            result.readings.push_back({id, value(*member, id, cycle)});
            continue;
        }
        const std::string address = addressOf(id);
        if (std::find(result.notAnswering.begin(), result.notAnswering.end(), address) ==
            result.notAnswering.end())
            result.notAnswering.push_back(address);
    }
    // An alarm comes with a controller's answer.
    for (const Reading& reading : result.readings) {
        const std::string address = addressOf(reading.id);
        const Member* member = find(reading.id);
        if (alarmed(*member, cycle) &&
            std::find(result.alarms.begin(), result.alarms.end(), address) == result.alarms.end())
            result.alarms.push_back(address);
    }
    return result;
}

const PlantSimulation::Member* PlantSimulation::find(const KIVPARID& id) const {
    const std::string address = addressOf(id);
    for (const Member& member : m_members)
        if (member.controller.address == address)
            return &member;
    return nullptr;
}

bool PlantSimulation::answers(const Member& member, int cycle) const {
    if (member.kind != Kind::Case)
        return true;
    if (member.index == m_caseCount - 1)
        return false;
    return !(member.index == m_caseCount - 2 && cycle >= kSilentFrom);
}

bool PlantSimulation::alarmed(const Member& member, int cycle) const {
    return member.kind == Kind::Room && member.index == 0 && cycle >= kDoorAlarmAt;
}

float PlantSimulation::value(const Member& member, const KIVPARID& id, int cycle) const {
    switch (member.kind) {
    case Kind::Case:
        return caseValue(member, id, cycle);
    case Kind::Room:
        return roomValue(member, id, cycle);
    case Kind::Pack:
        return packValue(member, id, cycle);
    case Kind::Other:
        break;
    }
    return 0.0f;
}

float PlantSimulation::caseValue(const Member& member, const KIVPARID& id, int cycle) const {
    const double setPoint = kCaseSetPoints[member.index % 4];
    const int defrost = defrostStep(member.index, cycle);
    const bool recovering = defrost < 0 && defrostStep(member.index, cycle - 1) == 1;
    double air = setPoint + 0.8 * std::sin(cycle * 0.7 + member.index) + noise(0.2, cycle, id, 1);
    if (defrost >= 0)
        air = setPoint + 3.5 * (defrost + 1) + noise(0.3, cycle, id, 2);
    else if (recovering)
        air += 1.5;
    if (is(id, 1, 1))
        return static_cast<float>(air);
    if (is(id, 1, 2))
        return static_cast<float>(defrost >= 0 ? 4.0 + noise(0.5, cycle, id, 3)
                                               : air - 6.5 + noise(0.3, cycle, id, 3));
    if (is(id, 1, 3))
        return static_cast<float>(setPoint - 1.0);
    if (is(id, 2, 1))
        return defrost >= 0 ? 1.0f : 0.0f;
    if (is(id, 4, 1))
        return defrost >= 0 ? 0.0f : 1.0f;
    if (is(id, 4, 2))
        return 1.0f;
    return 0.0f; // door, alarms
}

float PlantSimulation::roomValue(const Member& member, const KIVPARID& id, int cycle) const {
    const double setPoint = kRoomSetPoints[member.index % 2];
    const bool watched = member.index == 0;
    const bool doorOpen = watched && cycle >= kDoorOpensAt;
    if (is(id, 1, 1)) {
        const double warming = doorOpen ? 0.9 * (cycle - kDoorOpensAt + 1) : 0.0;
        return static_cast<float>(setPoint + 0.5 * std::sin(cycle * 0.5 + member.index) + warming +
                                  noise(0.2, cycle, id, 1));
    }
    if (is(id, 2, 1))
        return (cycle + 5 * member.index) % 12 == 0 ? 1.0f : 0.0f;
    if (is(id, 2, 2))
        return doorOpen ? 1.0f : 0.0f;
    if (is(id, 3, 1))
        return alarmed(member, cycle) ? 1.0f : 0.0f;
    return 0.0f;
}

float PlantSimulation::packValue(const Member& member, const KIVPARID& id, int cycle) const {
    // The load follows the cases' demand; one stage per third of it, the first always running.
    KIVPARID loadId{};
    std::memcpy(loadId.szSysAdr, member.controller.address.data(),
                std::min(member.controller.address.size(), sizeof loadId.szSysAdr - 1));
    const double load =
        std::clamp(0.55 + 0.3 * std::sin(cycle * 0.6 - 3.0) + noise(0.1, cycle, loadId, 9), 0.0, 1.0);
    const int running = std::clamp(static_cast<int>(std::ceil(load * 3.0)), 1, 3);
    const double condensing = 10.5 + 2.2 * load + noise(0.2, cycle, loadId, 8);
    if (is(id, 1, 1))
        return static_cast<float>(2.4 - 0.35 * running + noise(0.05, cycle, id, 1));
    if (is(id, 1, 2))
        return static_cast<float>(condensing);
    if (id.byParId1 == 2 && id.byParId2 >= 1 && id.byParId2 <= 3 && id.byParId3 == 0)
        return running >= id.byParId2 ? 1.0f : 0.0f;
    if (is(id, 3, 1))
        return condensing > 11.5 ? 1.0f : 0.0f;
    return 0.0f;
}

double PlantSimulation::noise(double amplitude, int cycle, const KIVPARID& id, int salt) const {
    std::uint64_t h = splitMix(m_seed);
    h = splitMix(h ^ static_cast<std::uint64_t>(cycle));
    for (char c : addressOf(id))
        h = splitMix(h ^ static_cast<unsigned char>(c));
    h = splitMix(h ^ (std::uint64_t{id.byParId1} << 16 | std::uint64_t{id.byParId2} << 8 | id.byParId3));
    h = splitMix(h ^ static_cast<std::uint64_t>(salt));
    const double unit = static_cast<double>(h >> 11) / static_cast<double>(1ull << 53); // [0, 1)
    return amplitude * (2.0 * unit - 1.0);
}

} // namespace mimic
