// A value source that passes every poll on and remembers what the last one asked for: how many
// parameters of how many controllers, for the status line.
#pragma once

#include "ValueSource.h"

#include <set>
#include <string>

namespace livemimic {

class CountingValues : public mimic::ValueSource {
public:
    explicit CountingValues(mimic::ValueSource& inner) : m_inner(inner) {}

    int cycles() const override { return m_inner.cycles(); }
    void begin(int cycle, const std::vector<KIVPARID>& poll) override;
    bool ready() const override { return m_inner.ready(); }
    void wait() override { m_inner.wait(); }
    mimic::CycleAnswers take(std::vector<std::string>& warnings) override { return m_inner.take(warnings); }

    std::size_t parameters() const { return m_parameters; }
    std::size_t controllers() const { return m_controllers; }

private:
    mimic::ValueSource& m_inner;
    std::size_t m_parameters = 0;
    std::size_t m_controllers = 0;
};

} // namespace livemimic
