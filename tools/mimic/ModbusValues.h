// The controllers on the field bus as a value source: the devices of the database's MBDEVICE table,
// read by the field-bus poller (fieldbus/) on threads of its own while the host's thread goes on.
#pragma once

#include "ValueSource.h"

#include <Poller.h>

#include <filesystem>
#include <memory>

namespace mimic {

class ModbusValues : public ValueSource {
public:
    // The source for the database's field-bus map, running cycles cycles; null with the reasons in
    // errors when the map cannot be read. Rows left out of the map are told with the first cycle.
    static std::unique_ptr<ModbusValues> open(const std::filesystem::path& database, int cycles,
                                              std::vector<std::string>& errors,
                                              fieldbus::PollerOptions options = {});

    ModbusValues(fieldbus::FieldMap map, int cycles, fieldbus::PollerOptions options)
        : m_poller(std::move(map), options), m_cycles(cycles) {}

    int cycles() const override { return m_cycles; }
    void begin(int cycle, const std::vector<KIVPARID>& poll) override;
    bool ready() const override { return m_poller.ready(); }
    void wait() override { m_poller.wait(); }
    CycleAnswers take(std::vector<std::string>& warnings) override;

private:
    fieldbus::Poller m_poller;
    std::vector<KIVPARID> m_poll;
    int m_cycles;
};

} // namespace mimic
