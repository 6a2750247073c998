// The plant simulation served as Modbus devices: one unit per controller, its registers and bits
// holding the simulation's values through the point map (MBPOINT, MBALARM) of its type. A request is
// answered as a controller would: reads of mapped registers with their values, any register outside
// the map with exception 2 (illegal data address), every other function (all writes) with exception 1
// (illegal function); a controller the simulation keeps silent does not answer at all.
#pragma once

#include "FieldMap.h"
#include "Simulation.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

typedef struct _modbus modbus_t;
struct _modbus_mapping_t;

namespace plantsim {

// Which simulation cycle it is: a fixed one, or one more every interval since the start.
struct SimulationClock {
    int fixedCycle = 0; // 0: by the time
    int intervalMs = 1000;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int cycle() const;
};

class SimulatedUnits {
public:
    // The devices of the map that match (by transport), each served under its unit id; clock and
    // seed drive the simulation. Two devices with one unit id: the later is left out with a message.
    SimulatedUnits(const fieldbus::FieldMap& map, fieldbus::Transport transport, std::uint64_t seed,
                   SimulationClock clock, std::vector<std::string>& problems);
    ~SimulatedUnits();
    SimulatedUnits(const SimulatedUnits&) = delete;
    SimulatedUnits& operator=(const SimulatedUnits&) = delete;

    std::size_t size() const { return m_units.size(); }

    // Answers the request the context received (req, length bytes with its framing): true when a
    // reply went out, false when the unit keeps silent or the request cannot be read.
    bool respond(modbus_t* context, const std::uint8_t* request, int length, bool unknownUnitsAnswer);

private:
    struct Unit;
    Unit* refreshed(std::uint8_t unit);

    const fieldbus::FieldMap& m_map;
    mimic::PlantSimulation m_simulation;
    SimulationClock m_clock;
    std::map<std::uint8_t, std::unique_ptr<Unit>> m_units;
};

} // namespace plantsim
