// Where the host's poll cycles get their values: a values file or the built-in plant simulation.
#pragma once

#include "Simulation.h"
#include "ValuesFile.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mimic {

class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual int cycles() const = 0;
    // The answers of a cycle to the poll; warnings about values that cannot be delivered are
    // appended.
    virtual CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll,
                                std::vector<std::string>& warnings) = 0;
};

// The rows of a values file, each delivered in its cycle when the poll asks for its parameter. A
// file reports neither alarms nor controllers that stay silent.
class FileValues : public ValueSource {
public:
    FileValues(const ValuesRead& file, std::string label);
    int cycles() const override { return m_cycles; }
    CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll,
                        std::vector<std::string>& warnings) override;

private:
    std::multimap<int, ValueRow> m_byCycle;
    int m_cycles;
    std::string m_label;
};

class SimulatedValues : public ValueSource {
public:
    SimulatedValues(std::vector<Controller> controllers, std::uint64_t seed, int cycles)
        : m_plant(std::move(controllers), seed), m_cycles(cycles) {}
    int cycles() const override { return m_cycles; }
    CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll, std::vector<std::string>&) override {
        return m_plant.answer(cycle, poll);
    }

private:
    PlantSimulation m_plant;
    int m_cycles;
};

// "001:003 1.2.0", for messages and reports.
std::string parameterText(const KIVPARID& id);

} // namespace mimic
