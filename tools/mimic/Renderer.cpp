#include "Renderer.h"

#include "ChainHost.h"
#include "CodePage.h"
#include "Fields.h"
#include "MimicLayout.h"
#include "MimicTables.h"
#include "ModbusValues.h"
#include "MouseActions.h"
#include "Pictures.h"
#include "PollLoop.h"
#include "Script.h"
#include "ValueSource.h"

#include "LayoutSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace mimic {
namespace {

// Everything that is read before the window is made; errors are collected, nothing is drawn.
struct Inputs {
    Mimic mimic;
    std::unique_ptr<ValueSource> values;
    std::vector<MouseStep> script;
    std::unique_ptr<layouts::LayoutSession> layouts; // with --save-layout
    bool withoutBackground = false;                  // its picture does not load (allowed)
};

// A picture that does not load stops the run, unless it is allowed.
void checkPictures(const Options& options, Inputs& inputs, Outcome& outcome) {
    for (MissingPicture& problem : missingPictures(inputs.mimic)) {
        inputs.withoutBackground |= problem.background;
        (options.allowMissingPictures ? outcome.warnings : outcome.errors)
            .push_back(std::move(problem.message));
    }
    if (!options.allowMissingPictures && !outcome.errors.empty())
        outcome.errors.push_back("the mimic is drawn without the pictures that do not load only with "
                                 "--allow-missing-pictures");
}

std::optional<Inputs> readInputs(const Options& options, Outcome& outcome) {
    Inputs inputs;
    if (options.saveLayout) {
        // The stamp first: a change of the rows after it refuses the save.
        inputs.layouts = std::make_unique<layouts::LayoutSession>(options.database);
        if (std::string error = inputs.layouts->reading(options.mimic); !error.empty()) {
            outcome.errors.push_back(error);
            return std::nullopt;
        }
    }
    TableRead table = readMimic(options.database, options.mimic);
    outcome.errors = std::move(table.errors);
    if (table.mimic)
        if (std::string error = checkPlainFileName(table.mimic->name); !error.empty())
            outcome.errors.push_back("MIMIC row " + std::to_string(table.mimic->row) + " (" +
                                     ri32db::PrintableFromCp1252(table.mimic->name) + "): name: " + error +
                                     ": the renderer names its PNG files after the mimic");
    if (!options.values.empty()) {
        ValuesRead values = readValuesFile(options.values);
        outcome.errors.insert(outcome.errors.end(), values.errors.begin(), values.errors.end());
        inputs.values = std::make_unique<FileValues>(values, options.values.string());
    }
    if (!options.script.empty()) {
        ScriptRead script = readScriptFile(options.script);
        outcome.errors.insert(outcome.errors.end(), script.errors.begin(), script.errors.end());
        inputs.script = std::move(script.steps);
    }
    if (options.modbus)
        inputs.values = ModbusValues::open(options.database, options.cycles, outcome.errors);
    if (!outcome.errors.empty())
        return std::nullopt;
    inputs.mimic = std::move(*table.mimic);
    checkPictures(options, inputs, outcome);
    if (!outcome.errors.empty())
        return std::nullopt;
    if (options.simulate > 0)
        inputs.values =
            std::make_unique<SimulatedValues>(controllersOf(inputs.mimic), options.seed, options.simulate);
    return inputs;
}

class Run {
public:
    Run(const Options& options, Inputs& inputs, Outcome& outcome, std::ostream& report)
        : m_options(options), m_inputs(inputs), m_outcome(outcome), m_report(report), m_host(inputs.mimic) {}

    bool execute() {
        if (!m_host.open(symbolDirectory(m_options.database, m_options.symbolDir), m_outcome.errors,
                         m_outcome.warnings, !m_inputs.withoutBackground))
            return false;
        if (m_inputs.layouts) {
            const layouts::Layout stored = layoutOf(m_inputs.mimic);
            m_inputs.layouts->opened(stored, stored);
        }
        if (!applyScript() || !saveLayout())
            return false;
        m_host.repaintAll();
        if (m_options.allFrames && !saveFrame(0))
            return false;
        return runCycles();
    }

private:
    bool applyScript() {
        if (m_inputs.script.empty())
            return true;
        // The chain is drawn once first, as a user sees it before the first click.
        m_host.repaintAll();
        applyMouseSteps(m_host.head(), m_host.window().wnd(), m_inputs.script, m_options.script.string(),
                        m_outcome.warnings);
        return true;
    }

    // The script's drags, as the library reads them back, into the database.
    bool saveLayout() {
        if (!m_inputs.layouts)
            return true;
        layouts::SaveResult saved = m_inputs.layouts->save(m_host.head());
        m_outcome.warnings.insert(m_outcome.warnings.end(), saved.warnings.begin(), saved.warnings.end());
        if (!saved.ok()) {
            m_outcome.errors.insert(m_outcome.errors.end(), saved.errors.begin(), saved.errors.end());
            return false;
        }
        m_outcome.notes.push_back(saved.done);
        return true;
    }

    bool runCycles() {
        const int cycles = m_inputs.values ? m_inputs.values->cycles() : 0;
        if (m_inputs.values) {
            PollLoop loop(m_host.head(), m_inputs.mimic, *m_inputs.values,
                          PollReport{m_options.printPoll, m_options.printInvalid, m_options.printValues,
                                     m_options.printRequests},
                          m_report);
            const auto start = std::chrono::steady_clock::now();
            for (int cycle = 1; cycle <= cycles; ++cycle) {
                // Field-bus cycles keep their pace; the other sources answer at once.
                if (m_options.modbus)
                    std::this_thread::sleep_until(
                        start + (cycle - 1) * std::chrono::milliseconds(m_options.intervalMs));
                loop.run(
                    cycle, [this](const CRect& area) { m_host.repaint(area); }, m_outcome.warnings);
                if (m_options.allFrames && !saveFrame(cycle))
                    return false;
            }
        }
        return m_options.allFrames || saveFrame(-1);
    }

    bool saveFrame(int frame) {
        const std::filesystem::path file = frameFile(m_options, frame);
        if (std::string error = m_host.window().savePng(file); !error.empty()) {
            m_outcome.errors.push_back(std::move(error));
            return false;
        }
        m_outcome.files.push_back(file);
        return true;
    }

    const Options& m_options;
    Inputs& m_inputs;
    Outcome& m_outcome;
    std::ostream& m_report;
    ChainHost m_host;
};

} // namespace

std::filesystem::path frameFile(const Options& options, int frame) {
    if (frame < 0)
        return options.outDir / (options.mimic + ".png");
    char number[16];
    std::snprintf(number, sizeof number, "-%04d.png", frame);
    return options.outDir / (options.mimic + number);
}

Outcome render(const Options& options, std::ostream& report) {
    Outcome outcome;
    std::optional<Inputs> inputs = readInputs(options, outcome);
    if (!inputs)
        return outcome;
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        outcome.errors.push_back("cannot make the output directory " + options.outDir.string() + ": " +
                                 ec.message());
        return outcome;
    }
    // The library looks parameter descriptions up in the same database.
    const std::string database = std::filesystem::absolute(options.database, ec).string();
    setenv("RI32_DATABASE", database.c_str(), 1);
    outcome.ok = Run(options, *inputs, outcome, report).execute();
    return outcome;
}

} // namespace mimic
