// Event lines on standard output (--trace), one per event, flushed at once, for a person watching and
// for the tests that drive the host: "<event> <fields...>".
#pragma once

#include <platform/Geometry.h>

#include <ostream>
#include <string>

namespace livemimic {

class Trace {
public:
    explicit Trace(std::ostream* pOut) : m_pOut(pOut) {}
    bool enabled() const { return m_pOut != nullptr; }
    void line(const std::string& text) const;

private:
    std::ostream* m_pOut;
};

// "l t r b".
std::string rectFields(const RECT& rc);

} // namespace livemimic
