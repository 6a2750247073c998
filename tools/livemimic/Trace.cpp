#include "Trace.h"

namespace livemimic {

void Trace::line(const std::string& text) const {
    if (m_pOut)
        *m_pOut << text << std::endl;
}

std::string rectFields(const RECT& rc) {
    return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " + std::to_string(rc.right) + " " +
           std::to_string(rc.bottom);
}

} // namespace livemimic
