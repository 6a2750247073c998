#include "ValueSourceChoice.h"

#include <charconv>
#include <climits>

namespace webmimic {

std::vector<std::string> ValueSourceChoice::arguments() const {
    return {"--simulate", "--seed", std::to_string(seed)};
}

bool takeValueSourceOption(std::span<const std::string_view> args, std::size_t& i,
                           std::optional<ValueSourceChoice>& choice, std::string& problem) {
    const std::string_view arg = args[i];
    if (arg == "--simulate") {
        if (choice && choice->kind != ValueSourceChoice::Kind::Simulate)
            problem = "--simulate and another value source cannot go together";
        choice = choice.value_or(ValueSourceChoice{});
        ++i;
        return true;
    }
    if (arg == "--seed") {
        if (i + 1 >= args.size()) {
            problem = "--seed needs a number";
            return true;
        }
        const std::string_view text = args[i + 1];
        std::uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (ec != std::errc() || end != text.data() + text.size())
            problem = "--seed: \"" + std::string(text) + "\" is not a whole number";
        ValueSourceChoice simulate = choice.value_or(ValueSourceChoice{});
        simulate.seed = seed;
        choice = simulate;
        i += 2;
        return true;
    }
    if (arg == "--modbus") {
        problem = "--modbus: this build has no field-protocol value source yet; use --simulate";
        ++i;
        return true;
    }
    return false;
}

std::unique_ptr<mimic::ValueSource> makeValueSource(const ValueSourceChoice& choice,
                                                    const mimic::Mimic& mimic) {
    return std::make_unique<mimic::SimulatedValues>(mimic::controllersOf(mimic), choice.seed, INT_MAX);
}

} // namespace webmimic
