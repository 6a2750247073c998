// A worker process of the web host: one mimic of the plant database on the controller chain, in a
// window of the layer as the renderer draws it, polled on a fixed interval. It sends every repainted
// area that changed to the host (FrameUpdate.h) for all who view the mimic, a whole frame to each
// viewer that joins, the tools for tooltips and links, and carries out operators' clicks and drags:
// a drag runs the library's Moving, whose tracker gets the page's moves and release through the
// layer's message wait while the viewers see its frame. An operator's layout save runs here, where the
// chain is (LayoutActions.h); a revert builds the mimic anew from the database and greets every viewer
// again. The library holds one mimic window per process, hence one worker per open mimic.
#pragma once

#include "BrowserInput.h"
#include "FrameShadow.h"
#include "LayoutActions.h"
#include "MimicTools.h"
#include "ServerOptions.h"
#include "WorkerChannel.h"

#include "ChainHost.h"
#include "Mimic.h"
#include "PollLoop.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace webmimic {

class MimicWorker {
public:
    explicit MimicWorker(const WorkerOptions& options);
    ~MimicWorker();
    MimicWorker(const MimicWorker&) = delete;
    MimicWorker& operator=(const MimicWorker&) = delete;

    // Opens the mimic and serves the host until it goes: the exit code.
    int run();

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Drag {
        std::uint32_t viewer = 0;
        TimePoint lastEvent;
        bool cancelled = false;
    };

    std::string open();
    // The mimic built anew from the database after a revert, shown to every viewer: false when it cannot
    // be shown any more (the host was told; the worker ends).
    bool rebuild();
    void serve();
    void handle(const WireMessage& message);
    void input(std::uint32_t viewer, std::uint32_t request, const InputEvent& event);
    // A drag whose moves and release come from the viewer's page while it runs: true when it moved
    // something.
    bool liveDrag(std::uint32_t viewer, const InputEvent& event);
    // During a live drag: the layer's message wait.
    static void waitDuringDrag(DWORD timeoutMs);
    void feedDrag(DWORD timeoutMs);
    // True when it gave the tracker something to do.
    bool handleDuringDrag(const WireMessage& message);
    void cancelDrag();

    void finishCycle();
    Surface surface() const;
    // Sends what changed inside area to every viewer; false when nothing did.
    bool sendChanges(const CRect& area);
    void sendWholeFrame(std::uint32_t viewer);
    void sendPicture(std::uint32_t request);
    void sendTools(bool always);
    void answer(std::uint32_t viewer, std::uint32_t request, const std::string& json);
    // A save, revert or read-back of the layout (WireType Save, Revert, Layout).
    void layoutRequest(WireType type, std::uint32_t request);
    // The layout state for every viewer, when it changed.
    void sendLayoutState();
    std::string readyJson();

    const WorkerOptions& m_options;
    WorkerChannel m_channel;
    LayoutActions m_layouts;
    std::string m_layoutState; // as the viewers have it
    bool m_failed = false;     // the mimic cannot be shown any more
    mimic::Mimic m_mimic;
    std::unique_ptr<mimic::ChainHost> m_host;
    std::unique_ptr<mimic::ValueSource> m_values;
    std::unique_ptr<mimic::PollLoop> m_poll;
    std::ostream m_noReport{nullptr};
    FrameShadow m_shadow;
    std::vector<MimicTool> m_tools;
    std::uint32_t m_sequence = 0;
    int m_cycle = 0;
    bool m_cycleBegun = false; // its values are being read
    std::uint64_t m_pollEnd = 0;
    TimePoint m_nextCycle;
    std::optional<Drag> m_drag;
    std::set<std::string> m_warningsShown;

    static MimicWorker* s_dragging;
};

} // namespace webmimic
