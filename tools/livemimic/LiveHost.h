// The live mimic: a host window of the layer, shown in an X window, on which the controller chain of a
// stored mimic lives. Poll cycles of the plant simulation run on a timer and repaint what the chain
// reports; the mouse selects, drags (in edit mode) and shows tooltips; keys scroll, zoom, run the test
// sequences, save the layout or the view and quit. Drags made in edit mode are kept while other
// mimics are shown, until they are saved into the database or dropped.
#pragma once

#include "CommandLine.h"
#include "CountingValues.h"
#include "MimicScreen.h"
#include "SurfacePresenter.h"
#include "Trace.h"
#include "XEventPump.h"
#include "XWindow.h"

#include "Background.h"
#include "Mimic.h"
#include "Pictures.h"
#include "PollLoop.h"

#include "LayoutSession.h"

#include <DerOde.h>

#include <platform/Wnd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace livemimic {

class LiveHost : public CWnd {
public:
    LiveHost(const Options& options, const Trace& trace);
    ~LiveHost() override;

    // Reads the mimic, makes the windows and builds the chain: "" or why the host cannot start.
    std::string open();
    // The message loop, until the window is closed; the exit code.
    int run();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    enum class DragMode { Off, ParmViews, Views };
    struct ChainDeleter {
        void operator()(CDerOdeect* pHead) const;
    };

    // Building and switching mimics.
    // The stored mimic read (with the drags kept of it), built on the chain, and shown (canvas,
    // background, scroll and zoom); each "" or the reason.
    std::string loadMimic(const std::string& name);
    std::string buildMimic();
    std::string showMimic();
    // Another mimic instead of this one (or this one afresh); the current one stays when the other
    // cannot be read.
    void switchMimic(const std::string& name, bool remember);
    // Pictures of the mimic that do not load: told on standard error and in the status line.
    void reportPictures();
    // A parameter view dragged beyond the canvas (or widened by its values) makes it grow; true when it
    // grew, and then its pixels are gone.
    bool ensureCanvasCovers();

    // Message handlers.
    void onPaint();
    void onPollCycle();
    void onCycleRead();
    void finishCycle();
    // A cycle still reading is waited for and dropped.
    void dropCycle();
    void onTestStep();
    void onLeftDown(WPARAM keys, CPoint point);
    void select(WPARAM keys, CPoint point);
    void onDoubleClick(WPARAM keys, CPoint point);
    void drag(WPARAM keys, CPoint point);
    void onKey(UINT vk);
    void onWheel(WPARAM direction, WPARAM keys);
    void onMouseMove(CPoint point);
    void onHostResize(int width, int height);
    void close();

    // Views of the mimic.
    void scrollTo(CPoint scroll);
    // Zooms about the pointer when it is over the view, else about the view's top-left corner.
    void zoomTo(int level);
    void setDragMode(DragMode mode);
    // The layout into the database, or the last save undone.
    void saveLayout();
    void revertLayout();
    void noteUnsaved();
    void toggleTest();
    void togglePause();
    void savePng();
    void idle();

    void updateStatus();
    // "tool" lines for the tools whose rectangle or text changed since they were last written (all
    // of them after a mimic change).
    void traceTools();
    void notice(const std::string& text);

    const Options& m_options;
    const Trace& m_trace;
    std::unique_ptr<XWindow> m_xWindow;
    std::unique_ptr<SurfacePresenter> m_presenter;
    std::unique_ptr<XEventPump> m_pump;
    std::unique_ptr<MimicScreen> m_screen;
    std::unique_ptr<CDerOdeect, ChainDeleter> m_head;

    mimic::Mimic m_mimic;
    std::unique_ptr<mimic::Background> m_background = std::make_unique<mimic::Background>();
    // The values: the field bus for the whole session, or the plant simulation of the mimic shown.
    std::unique_ptr<mimic::ValueSource> m_source;
    std::unique_ptr<CountingValues> m_counting;
    std::unique_ptr<mimic::PollLoop> m_poll;
    bool m_cycleRunning = false; // begun, its values not yet delivered
    std::chrono::steady_clock::time_point m_cycleStart;
    std::ostream m_noReport{nullptr};   // the poll loop's reports are not wanted here
    std::vector<std::string> m_history; // mimics left by following links
    std::vector<std::string> m_warningsShown;
    layouts::LayoutSession m_layouts;
    bool m_unsaved = false; // the chain's layout differs from the database's
    std::vector<mimic::MissingPicture> m_missingPictures;

    DragMode m_dragMode = DragMode::Off;
    bool m_dragging = false;
    CRect m_paintedDuringDrag; // window areas the layer asked to paint while the drag ran
    CPoint m_pointer{-1, -1};  // the pointer's last place over the window
    bool m_testing = false;
    bool m_paused = false; // no poll cycles until resumed
    int m_cycle = 0;
    int m_testSteps = 0;
    int m_savedFiles = 0;
    double m_lastCycleMs = 0;
    long m_lastCyclePixels = 0;
    std::chrono::system_clock::time_point m_lastCycleAt;
    std::string m_notice;
    std::string m_statusTraced;
    std::vector<std::string> m_toolsTraced; // by tool id - 1
};

} // namespace livemimic
