// A value source that passes every poll on and remembers what the last one asked for: how many
// parameters of how many controllers, for the status line.
#pragma once

#include "ValueSource.h"

#include <memory>
#include <set>
#include <string>

namespace livemimic {

class CountingValues : public mimic::ValueSource {
public:
    explicit CountingValues(std::unique_ptr<mimic::ValueSource> inner) : m_inner(std::move(inner)) {}

    int cycles() const override { return m_inner->cycles(); }
    mimic::CycleAnswers answer(int cycle, const std::vector<KIVPARID>& poll,
                               std::vector<std::string>& warnings) override;

    std::size_t parameters() const { return m_parameters; }
    std::size_t controllers() const { return m_controllers; }

private:
    std::unique_ptr<mimic::ValueSource> m_inner;
    std::size_t m_parameters = 0;
    std::size_t m_controllers = 0;
};

} // namespace livemimic
