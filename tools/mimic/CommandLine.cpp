#include "CommandLine.h"

#include "CodePage.h"
#include "WholeNumber.h"

#include <string>

namespace mimic {
namespace {

constexpr int kMaxCycles = 9999;
constexpr int kMaxIntervalMs = 3600000;

class Parser {
public:
    Parser(std::span<const std::string_view> args, std::ostream& err) : m_args(args), m_err(err) {}

    std::optional<Options> run() {
        for (m_i = 0; m_i < m_args.size(); ++m_i)
            if (!option(m_args[m_i]))
                return std::nullopt;
        if (m_options.database.empty())
            return fail("--db FILE is needed");
        if (m_options.mimic.empty())
            return fail("--mimic NAME is needed");
        const int sources = !m_options.values.empty() + (m_options.simulate > 0) + m_options.modbus;
        if (sources > 1)
            return fail("--values, --simulate and --modbus exclude each other");
        if (m_seedGiven && m_options.simulate == 0)
            return fail("--seed belongs to --simulate");
        if ((m_cyclesGiven || m_intervalGiven) && !m_options.modbus)
            return fail(std::string(m_cyclesGiven ? "--cycles" : "--interval") + " belongs to --modbus");
        if (m_options.saveLayout && m_options.script.empty())
            return fail("--save-layout saves the drags of --script FILE");
        return m_options;
    }

private:
    bool option(std::string_view arg) {
        if (bool* flag = flagOf(arg)) {
            *flag = true;
            return true;
        }
        const bool known = arg == "--db" || arg == "--mimic" || arg == "--values" || arg == "--simulate" ||
                           arg == "--seed" || arg == "--out" || arg == "--frames" || arg == "--symbols" ||
                           arg == "--script" || arg == "--cycles" || arg == "--interval";
        if (!known)
            return complain("unknown argument \"" + ri32db::PrintableUtf8(arg) + "\"");
        if (m_i + 1 >= m_args.size() || m_args[m_i + 1].empty())
            return complain(std::string(arg) + " needs a value");
        const std::string_view value = m_args[++m_i];
        if (arg == "--db")
            m_options.database = value;
        else if (arg == "--mimic")
            m_options.mimic = value;
        else if (arg == "--values")
            m_options.values = value;
        else if (arg == "--out")
            m_options.outDir = value;
        else if (arg == "--symbols")
            m_options.symbolDir = value;
        else if (arg == "--script")
            m_options.script = value;
        else if (arg == "--simulate" && !parseWhole(value, 1, kMaxCycles, m_options.simulate))
            return complain("--simulate needs a number of cycles 1.." + std::to_string(kMaxCycles));
        else if (arg == "--seed" &&
                 !(m_seedGiven = parseWhole<std::uint64_t>(value, 0, UINT64_MAX, m_options.seed)))
            return complain("--seed needs a whole number 0 or more");
        else if (arg == "--cycles" && !(m_cyclesGiven = parseWhole(value, 1, kMaxCycles, m_options.cycles)))
            return complain("--cycles needs a number of cycles 1.." + std::to_string(kMaxCycles));
        else if (arg == "--interval" &&
                 !(m_intervalGiven = parseWhole(value, 0, kMaxIntervalMs, m_options.intervalMs)))
            return complain("--interval needs milliseconds 0.." + std::to_string(kMaxIntervalMs));
        else if (arg == "--frames" && value != "all" && value != "last")
            return complain("--frames is all or last");
        if (arg == "--frames")
            m_options.allFrames = value == "all";
        return true;
    }

    bool* flagOf(std::string_view arg) {
        return arg == "--print-poll"               ? &m_options.printPoll
               : arg == "--print-invalid"          ? &m_options.printInvalid
               : arg == "--print-values"           ? &m_options.printValues
               : arg == "--print-requests"         ? &m_options.printRequests
               : arg == "--modbus"                 ? &m_options.modbus
               : arg == "--save-layout"            ? &m_options.saveLayout
               : arg == "--allow-missing-pictures" ? &m_options.allowMissingPictures
                                                   : nullptr;
    }

    bool complain(const std::string& problem) {
        m_err << "mimic: " << problem << "\n" << kUsage;
        return false;
    }
    std::optional<Options> fail(const std::string& problem) {
        complain(problem);
        return std::nullopt;
    }

    std::span<const std::string_view> m_args;
    std::ostream& m_err;
    std::size_t m_i = 0;
    Options m_options;
    bool m_seedGiven = false;
    bool m_cyclesGiven = false;
    bool m_intervalGiven = false;
};

} // namespace

std::optional<Options> parseCommandLine(std::span<const std::string_view> args, std::ostream& err) {
    return Parser(args, err).run();
}

} // namespace mimic
