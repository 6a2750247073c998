/*
 * Turns --simulate, --modbus and --seed into one choice, writes a choice back as arguments, and
 * makes the source of values it stands for. The spellings in arguments and takeValueSourceOption
 * must stay the same, since what one writes the other reads. The choice is optional so that a
 * first option can be told from one that contradicts it.
 */
#include "ValueSourceChoice.h"

#include "ModbusValues.h"

#include <charconv>
#include <climits>

namespace webmimic {
namespace {

using Kind = ValueSourceChoice::Kind;

// On a conflict the earlier choice stays untouched. The same kind again keeps the seed, so "--seed
// 7 --simulate" still ends with 7.
bool choose(std::optional<ValueSourceChoice>& choice, Kind kind, std::string& problem) {
    if (choice && choice->kind != kind) {
        problem = "--simulate and --modbus cannot go together";
        return false;
    }
    choice = choice.value_or(ValueSourceChoice{});
    choice->kind = kind;
    return true;
}

} // namespace

std::vector<std::string> ValueSourceChoice::arguments() const {
    if (kind == Kind::Modbus)
        return {"--modbus"};
    return {"--simulate", "--seed", std::to_string(seed)};
}

bool takeValueSourceOption(std::span<const std::string_view> args, std::size_t& i,
                           std::optional<ValueSourceChoice>& choice, std::string& problem) {
    const std::string_view arg = args[i];
    if (arg == "--simulate" || arg == "--modbus") {
        // The option counts as taken even on a conflict: true means recognised, not valid, so the
        // caller must look at problem too.
        choose(choice, arg == "--modbus" ? Kind::Modbus : Kind::Simulate, problem);
        ++i;
        return true;
    }
    if (arg != "--seed")
        return false;
    if (i + 1 >= args.size()) {
        problem = "--seed needs a number";
        ++i;
        return true;
    }
    const std::string_view text = args[i + 1];
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars stops at the first character that does not fit, so "12x" is caught by end and
    // "-1" by ec.
    if (ec != std::errc() || end != text.data() + text.size())
        problem = "--seed: \"" + std::string(text) + "\" is not a whole number";
    else if (choose(choice, Kind::Simulate, problem))
        choice->seed = seed;
    i += 2;
    return true;
}

std::unique_ptr<mimic::ValueSource> makeValueSource(const ValueSourceChoice& choice,
                                                    const mimic::Mimic& mimic,
                                                    const std::filesystem::path& database,
                                                    std::vector<std::string>& errors) {
    if (choice.kind == Kind::Modbus)
        return mimic::ModbusValues::open(database, INT_MAX, errors);
    return std::make_unique<mimic::SimulatedValues>(mimic::controllersOf(mimic), choice.seed, INT_MAX);
}

} // namespace webmimic
