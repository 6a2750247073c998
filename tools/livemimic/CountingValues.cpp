#include "CountingValues.h"

#include <cstring>

namespace livemimic {

void CountingValues::begin(int cycle, const std::vector<KIVPARID>& poll) {
    std::set<std::string> addresses;
    for (const KIVPARID& id : poll)
        addresses.emplace(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr));
    m_parameters = poll.size();
    m_controllers = addresses.size();
    m_inner.begin(cycle, poll);
}

} // namespace livemimic
