/*
 * Connects the field-bus poller to the value source that the host asks in cycles. begin turns the
 * parameter ids into poll entries and starts the poller, and take brings the results back as
 * readings. Results name their parameter by index alone, so m_poll must stay as begin set it until
 * take has run.
 */
#include "ModbusValues.h"

#include <cmath>
#include <cstring>

namespace mimic {

std::unique_ptr<ModbusValues> ModbusValues::open(const std::filesystem::path& database, int cycles,
                                                 std::vector<std::string>& errors,
                                                 fieldbus::PollerOptions options) {
    fieldbus::FieldMapRead read = fieldbus::readFieldMap(database);
    if (!read.map) {
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        return nullptr;
    }
    return std::make_unique<ModbusValues>(std::move(*read.map), cycles, options);
}

void ModbusValues::begin(int, const std::vector<KIVPARID>& poll) {
    m_poll = poll;
    std::vector<fieldbus::Polled> entries;
    entries.reserve(poll.size());
    // Pushed in the order of poll, so that index i of a result is m_poll[i]. strnlen stops at the
    // end of the field, so an address that fills szSysAdr without a closing zero is read whole.
    for (const KIVPARID& id : poll)
        entries.push_back({std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr)),
                           {id.byParId1, id.byParId2, id.byParId3}});
    m_poller.start(entries);
}

CycleAnswers ModbusValues::take(std::vector<std::string>& warnings) {
    fieldbus::CycleResult result = m_poller.take();
    CycleAnswers answers;
    for (const fieldbus::CycleResult::Value& value : result.values) {
        // The largest float is about 3.4e38, so a value of 1e39 turns into infinity here and
        // becomes a warning instead of a reading.
        const auto cell = static_cast<float>(value.value);
        if (std::isfinite(cell)) // beyond a float's range (a scale too large) there is nothing to show
            answers.readings.push_back({m_poll[value.index], cell});
        else
            warnings.push_back(parameterText(m_poll[value.index]) + ": the value " +
                               std::to_string(value.value) +
                               " is beyond what a value cell holds; it is not shown");
    }
    answers.alarms = std::move(result.alarms);
    answers.failed = std::move(result.silent);
    answers.requests = std::move(result.requests);
    warnings.insert(warnings.end(), result.messages.begin(), result.messages.end());
    return answers;
}

} // namespace mimic
