#include "Renderer.h"

#include "Background.h"
#include "ChainBuilder.h"
#include "Fields.h"
#include "HostWindow.h"
#include "MimicTables.h"
#include "ModbusValues.h"
#include "MouseActions.h"
#include "PollLoop.h"
#include "Script.h"
#include "ValueSource.h"

#include <DerOde.h>

#include <platform/Wnd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace mimic {
namespace {

// Room left right of and below the parameter views of a mimic without a stored size.
constexpr int kMargin = 16;
// The window a mimic without a stored size is built in, before its size is known.
constexpr int kProvisionalWidth = 1600;
constexpr int kProvisionalHeight = 1200;

// The symbol list takes its directory as a plain prefix of file names.
std::string symbolDirectory(const Options& options) {
    std::string dir =
        (options.symbolDir.empty() ? options.database.parent_path() / "symbols" : options.symbolDir).string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::vector<Controller> controllersOf(const Mimic& mimic) {
    std::vector<Controller> controllers;
    for (const ParmView& parmView : mimic.parmViews)
        if (controllers.empty() || controllers.back().address != parmView.key.address)
            controllers.push_back({parmView.key.address, parmView.key.typeName});
    return controllers;
}

// The head of the controller chain on the host window, emptied and deleted as a host does at shutdown.
struct ChainDeleter {
    void operator()(CDerOdeect* head) const {
        head->DeleteAllViews(1);
        delete head;
    }
};
using Chain = std::unique_ptr<CDerOdeect, ChainDeleter>;

// Everything that is read before the window is made; errors are collected, nothing is drawn.
struct Inputs {
    Mimic mimic;
    std::unique_ptr<ValueSource> values;
    std::vector<MouseStep> script;
};

std::optional<Inputs> readInputs(const Options& options, Outcome& outcome) {
    TableRead table = readMimic(options.database, options.mimic);
    outcome.errors = std::move(table.errors);
    if (table.mimic)
        if (std::string error = checkPlainFileName(table.mimic->name); !error.empty())
            outcome.errors.push_back("the mimic name cannot name its PNG files: " + error);
    Inputs inputs;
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
    if (options.simulate > 0)
        inputs.values =
            std::make_unique<SimulatedValues>(controllersOf(inputs.mimic), options.seed, options.simulate);
    return inputs;
}

class Run {
public:
    Run(const Options& options, Inputs& inputs, Outcome& outcome, std::ostream& report)
        : m_options(options), m_inputs(inputs), m_outcome(outcome), m_report(report),
          m_window(inputs.mimic.width ? inputs.mimic.width : kProvisionalWidth,
                   inputs.mimic.height ? inputs.mimic.height : kProvisionalHeight) {}

    bool execute() {
        if (!m_window.valid())
            return fail("cannot make the mimic window");
        m_head.reset(new CDerOdeect(&m_window.wnd()));
        m_head->SetSymbolPath(symbolDirectory(m_options).c_str());
        BuildOutcome built = buildChain(*m_head, m_inputs.mimic);
        m_outcome.warnings.insert(m_outcome.warnings.end(), built.warnings.begin(), built.warnings.end());
        if (!built.ok()) {
            m_outcome.errors = std::move(built.errors);
            return false;
        }
        if (!sizeWindow() || !loadBackground() || !applyScript())
            return false;
        repaint(m_window.clientRect());
        if (m_options.allFrames && !saveFrame(0))
            return false;
        return runCycles();
    }

private:
    bool sizeWindow() {
        if (m_inputs.mimic.width != 0)
            return true;
        const CRect used = m_head->GetMinMimicSize();
        const int width = std::max<int>(used.right, 0) + kMargin;
        const int height = std::max<int>(used.bottom, 0) + kMargin;
        if (width > kMaxMimicSide || height > kMaxMimicSide)
            return fail("the parameter views of mimic " + m_inputs.mimic.name + " reach to " +
                        rectText(used) + ", beyond the largest window of " + std::to_string(kMaxMimicSide) +
                        " units a side");
        m_window.resize(width, height);
        return true;
    }

    bool loadBackground() {
        if (m_inputs.mimic.background.empty())
            return true;
        std::string error = m_background.load(pictureDirectory(), m_inputs.mimic.background, m_window.width(),
                                              m_window.height());
        return error.empty() || fail("MIMIC row " + std::to_string(m_inputs.mimic.row) + " (" +
                                     m_inputs.mimic.name + "): background: " + error);
    }

    bool applyScript() {
        if (m_inputs.script.empty())
            return true;
        // The chain is drawn once first, as a user sees it before the first click.
        repaint(m_window.clientRect());
        applyMouseSteps(*m_head, m_window.wnd(), m_inputs.script, m_options.script.string(),
                        m_outcome.warnings);
        return true;
    }

    bool runCycles() {
        const int cycles = m_inputs.values ? m_inputs.values->cycles() : 0;
        if (m_inputs.values) {
            PollLoop loop(*m_head, m_inputs.mimic, *m_inputs.values,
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
                    cycle, [this](const CRect& area) { repaint(area); }, m_outcome.warnings);
                if (m_options.allFrames && !saveFrame(cycle))
                    return false;
            }
        }
        return m_options.allFrames || saveFrame(-1);
    }

    // The host background first, then the chain, both kept inside area.
    void repaint(const CRect& area) {
        CClientDC dc(&m_window.wnd());
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&area);
        m_background.paint(dc, area);
        m_head->DrawZiz(&dc, area);
        dc.RestoreDC(saved);
    }

    bool saveFrame(int frame) {
        const std::filesystem::path file = frameFile(m_options, frame);
        if (std::string error = m_window.savePng(file); !error.empty())
            return fail(error);
        m_outcome.files.push_back(file);
        return true;
    }

    bool fail(std::string error) {
        m_outcome.errors.push_back(std::move(error));
        return false;
    }

    const Options& m_options;
    Inputs& m_inputs;
    Outcome& m_outcome;
    std::ostream& m_report;
    HostWindow m_window;
    Background m_background;
    Chain m_head;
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
