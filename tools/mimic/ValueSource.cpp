#include "ValueSource.h"

#include <cstring>

namespace mimic {
namespace {

bool sameParameter(const KIVPARID& a, const KIVPARID& b) {
    return std::strncmp(a.szSysAdr, b.szSysAdr, sizeof a.szSysAdr) == 0 && a.byParId1 == b.byParId1 &&
           a.byParId2 == b.byParId2 && a.byParId3 == b.byParId3;
}

} // namespace

std::vector<Controller> controllersOf(const Mimic& mimic) {
    std::vector<Controller> controllers;
    for (const ParmView& parmView : mimic.parmViews)
        if (controllers.empty() || controllers.back().address != parmView.key.address)
            controllers.push_back({parmView.key.address, parmView.key.typeName});
    return controllers;
}

std::string parameterText(const KIVPARID& id) {
    return std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr)) + " " +
           std::to_string(id.byParId1) + "." + std::to_string(id.byParId2) + "." +
           std::to_string(id.byParId3);
}

void ImmediateValues::begin(int cycle, const std::vector<KIVPARID>& poll) {
    m_warnings.clear();
    m_answers = answer(cycle, poll, m_warnings);
}

CycleAnswers ImmediateValues::take(std::vector<std::string>& warnings) {
    warnings.insert(warnings.end(), m_warnings.begin(), m_warnings.end());
    m_warnings.clear();
    return std::move(m_answers);
}

FileValues::FileValues(const ValuesRead& file, std::string label)
    : m_cycles(file.cycles), m_label(std::move(label)) {
    for (const ValueRow& row : file.rows)
        m_byCycle.emplace(row.cycle, row);
}

CycleAnswers FileValues::answer(int cycle, const std::vector<KIVPARID>& poll,
                                std::vector<std::string>& warnings) {
    CycleAnswers answers;
    const auto [begin, end] = m_byCycle.equal_range(cycle);
    for (auto it = begin; it != end; ++it) {
        const ValueRow& row = it->second;
        const KIVPARID* polled = nullptr;
        for (const KIVPARID& id : poll)
            if (sameParameter(id, row.id))
                polled = &id;
        const std::string where = m_label + ":" + std::to_string(row.line) + ": " + parameterText(row.id);
        if (!polled) {
            warnings.push_back(where + " is not polled on this mimic; its value is left out");
            continue;
        }
        if (polled->byParType != row.id.byParType)
            warnings.push_back(where + ": type " + std::to_string(row.id.byParType) +
                               ", the views show type " + std::to_string(polled->byParType));
        answers.readings.push_back({*polled, row.value});
    }
    return answers;
}

} // namespace mimic
