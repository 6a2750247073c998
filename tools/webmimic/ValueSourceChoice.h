// Where the web host's workers get their values from: the plant simulation, for as long as the server
// runs, or the controllers on the field bus (the database's MBDEVICE map, read over Modbus). The choice
// travels from the server's command line to each worker's as arguments.
#pragma once

#include "Mimic.h"
#include "ValueSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace webmimic {

struct ValueSourceChoice {
    enum class Kind { Simulate, Modbus };
    Kind kind = Kind::Simulate;
    std::uint64_t seed = 1; // of the simulation

    // The worker's arguments for this choice.
    std::vector<std::string> arguments() const;
};

// Takes the option at args[i] (and its values) when it is one of the choice's: true with i past it, or
// false (i unchanged) for an option of something else. problem is set for a bad value.
bool takeValueSourceOption(std::span<const std::string_view> args, std::size_t& i,
                           std::optional<ValueSourceChoice>& choice, std::string& problem);

// A source that answers for as long as the worker runs; null with the reasons in errors.
std::unique_ptr<mimic::ValueSource> makeValueSource(const ValueSourceChoice& choice,
                                                    const mimic::Mimic& mimic,
                                                    const std::filesystem::path& database,
                                                    std::vector<std::string>& errors);

} // namespace webmimic
