// Where the host's poll cycles get their values: a values file, the built-in plant simulation or the
// controllers on the field bus. A cycle is begun with the polling list and taken when the source is
// ready, so that a source that reads devices does it away from the user-interface thread, which
// only checks ready() (or waits) and then hands the answers to the library.
#pragma once

#include "Mimic.h"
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
    // Begins the answers of cycle to the poll.
    virtual void begin(int cycle, const std::vector<KIVPARID>& poll) = 0;
    // Whether the cycle begun last can be taken without waiting.
    virtual bool ready() const { return true; }
    virtual void wait() {}
    // The answers of the cycle begun last (waiting for them when needed); warnings about values that
    // cannot be delivered are appended.
    virtual CycleAnswers take(std::vector<std::string>& warnings) = 0;
};

// A source that answers on the spot: begin() computes the answers, take() hands them over.
class ImmediateValues : public ValueSource {
public:
    void begin(int cycle, const std::vector<KIVPARID>& poll) override;
    CycleAnswers take(std::vector<std::string>& warnings) override;

protected:
    virtual CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll,
                                std::vector<std::string>& warnings) = 0;

private:
    CycleAnswers m_answers;
    std::vector<std::string> m_warnings;
};

// The rows of a values file, each delivered in its cycle when the poll asks for its parameter. A
// file reports neither alarms nor controllers that stay silent.
class FileValues : public ImmediateValues {
public:
    FileValues(const ValuesRead& file, std::string label);
    int cycles() const override { return m_cycles; }

protected:
    CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll,
                        std::vector<std::string>& warnings) override;

private:
    std::multimap<int, ValueRow> m_byCycle;
    int m_cycles;
    std::string m_label;
};

class SimulatedValues : public ImmediateValues {
public:
    SimulatedValues(std::vector<Controller> controllers, std::uint64_t seed, int cycles)
        : m_plant(std::move(controllers), seed), m_cycles(cycles) {}
    int cycles() const override { return m_cycles; }

protected:
    CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll, std::vector<std::string>&) override {
        return m_plant.answer(cycle, poll);
    }

private:
    PlantSimulation m_plant;
    int m_cycles;
};

// The controllers of a mimic, each once, in the order of its parameter views (key order).
std::vector<Controller> controllersOf(const Mimic& mimic);

// "001:003 1.2.0", for messages and reports.
std::string parameterText(const KIVPARID& id);

} // namespace mimic
