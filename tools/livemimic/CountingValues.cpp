#include "CountingValues.h"

#include <cstring>

namespace livemimic {

mimic::CycleAnswers CountingValues::answer(int cycle, const std::vector<KIVPARID>& poll,
                                           std::vector<std::string>& warnings) {
    std::set<std::string> addresses;
    for (const KIVPARID& id : poll)
        addresses.emplace(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr));
    m_parameters = poll.size();
    m_controllers = addresses.size();
    return m_inner->answer(cycle, poll, warnings);
}

} // namespace livemimic
