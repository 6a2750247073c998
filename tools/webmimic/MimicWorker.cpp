/*
 * Serves one mimic from a single loop: run() opens the chain, sends Ready and enters serve(),
 * which takes turns between poll cycles and messages from the host. A cycle, click or drag
 * repaints the window, and sendChanges() then compares the painted area with m_shadow and sends
 * just the rectangles that differ, numbered by m_sequence. During a live drag the tracker runs
 * nested inside handle(), and its message wait leads back through feedDrag() to the channel, so
 * other messages are still served while cycles stand still. m_drag marks that state and keeps
 * layout requests off the chain. A revert may tear everything down and run open() again, after
 * which references into the old host must not be used.
 */
#include "MimicWorker.h"

#include "JsonText.h"
#include "MimicTables.h"
#include "MouseActions.h"
#include "Pictures.h"
#include "Script.h"

#include "CodePage.h"

#include <platform/Messages.h>
#include <platform/Window.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>

namespace webmimic {
namespace {

// A drag whose page sends nothing for this long is cancelled (the page went without a word).
constexpr auto kDragIdle = std::chrono::seconds(10);
// Longest single receive in feedDrag(): a closed channel or a silent page is noticed within about
// this time, so an idle drag ends some 10 to 10.2 seconds after its last event.
constexpr int kDragPollMs = 200;
// How often a cycle whose values are still being read looks again.
constexpr int kAnswerPollMs = 2;

using Clock = std::chrono::steady_clock;

// Puts line breaks between the lines and none at the end: {"a", "b"} gives "a\nb", an empty list
// gives "".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The eight bytes that head an answer, viewer before request, in the order in which handle() reads
// them from an Input message at offsets 0 and 4.
std::string viewerAndRequest(std::uint32_t viewer, std::uint32_t request) {
    std::string payload;
    putU32(payload, viewer);
    putU32(payload, request);
    return payload;
}

} // namespace

// The message wait is a plain function without a context argument, so it finds its worker here.
// Set only while liveDrag() has the tracker running.
MimicWorker* MimicWorker::s_dragging = nullptr;

// The options are kept by reference, so the caller's object must outlive the worker.
MimicWorker::MimicWorker(const WorkerOptions& options)
    : m_options(options), m_channel(options.fd), m_layouts(options.database) {}

// The poll loop is built on the value source and the host's head, so it goes before both.
MimicWorker::~MimicWorker() {
    m_poll.reset();
    m_values.reset();
    m_host.reset();
}

// Gives 1 when the mimic cannot be opened, at the start or in a later rebuild, and 0 when the host
// has gone, even if it went before Ready could be sent.
int MimicWorker::run() {
    if (std::string problem = open(); !problem.empty()) {
        m_channel.send(WireType::Failed, problem);
        return 1;
    }
    if (!m_channel.send(WireType::Ready, readyJson()))
        return 0;
    serve();
    return m_failed ? 1 : 0;
}

// Returns an empty text on success, otherwise the reason for the host. Runs at the start and again
// from rebuild(), which has freed the old poll loop, values and host by then.
std::string MimicWorker::open() {
    // The library looks parameter descriptions up in the same database.
    std::error_code ec;
    const std::string database = std::filesystem::absolute(m_options.database, ec).string();
    // The last argument makes this replace a value inherited from the parent process.
    setenv("RI32_DATABASE", database.c_str(), 1);
    const std::string cannot = "cannot show mimic \"" + ri32db::PrintableFromCp1252(m_options.mimic) + "\": ";
    // The stamp of the rows first: a change after it refuses a save.
    if (std::string problem = m_layouts.reading(m_options.mimic); !problem.empty())
        return cannot + problem;
    mimic::TableRead table = mimic::readMimic(m_options.database, m_options.mimic);
    if (!table.mimic)
        return cannot + joined(table.errors);
    // Filled before the host, the value source and the poll loop are made, since all three are
    // built from this member.
    m_mimic = std::move(*table.mimic);
    m_host = std::make_unique<mimic::ChainHost>(m_mimic);
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // A picture that does not load is left out, as the live host leaves it out, and said in the log.
    bool withBackground = true;
    for (const mimic::MissingPicture& problem : mimic::missingPictures(m_mimic)) {
        warnings.push_back(problem.message);
        // Once one missing picture is a background this stays false, whatever the later entries
        // say.
        withBackground = withBackground && !problem.background;
    }
    // The result is kept rather than tested at once, so that the warnings reach the log even when
    // opening failed.
    const bool opened =
        m_host->open(mimic::symbolDirectory(m_options.database, {}), errors, warnings, withBackground);
    for (const std::string& warning : warnings)
        std::cerr << "webmimic: " << ri32db::PrintableFromCp1252(m_mimic.name) << ": warning: " << warning
                  << "\n";
    if (!opened)
        return joined(errors);
    // surface() gives no pixels for any other depth. Checked here, before the shadow is first
    // filled from it.
    if (!surface().pixels)
        return "the mimic window has no 32-bit pixels to send";
    m_values = makeValueSource(m_options.values, m_mimic, m_options.database, errors);
    if (!m_values)
        return "cannot poll the field bus: " + joined(errors);
    // m_noReport is a stream without a buffer, so whatever the loop writes to it is dropped.
    m_poll = std::make_unique<mimic::PollLoop>(m_host->head(), m_mimic, *m_values, mimic::PollReport{},
                                               m_noReport);
    m_layouts.opened(m_mimic);
    m_layoutState = m_layouts.stateJson(m_host->head());
    // Painting comes before the shadow is reset, so that later comparisons start from a drawn
    // window and not from a blank one.
    m_host->repaintAll();
    m_shadow.reset(surface());
    m_tools = readTools(m_host->head());
    // The first timed cycle comes one interval after opening. rebuild() does not wait for it and
    // runs a cycle itself.
    m_nextCycle = Clock::now() + std::chrono::milliseconds(m_options.intervalMs);
    return "";
}

// Replaces the chain while the worker goes on. m_sequence, m_cycle and m_warningsShown are kept,
// so the numbers go on rising and a warning already logged is not logged again.
bool MimicWorker::rebuild() {
    if (m_cycleBegun) { // the source's reads are let finish first
        m_cycleBegun = false;
        finishCycle();
    }
    m_poll.reset();
    m_values.reset();
    m_host.reset();
    if (std::string problem = open(); !problem.empty()) {
        m_channel.send(WireType::Failed, problem);
        // Ends the loop in serve() and turns the exit code of run() into 1.
        m_failed = true;
        return false;
    }
    // The new chain shows values at once, so that nobody sees it without them.
    std::vector<std::string> warnings;
    m_poll->run(
        ++m_cycle, [this](const CRect& area) { m_host->repaint(area); }, warnings);
    m_pollEnd = monotonicMicros();
    // The cycle above painted after open() had filled the shadow and read the tools, so both are
    // taken again. Otherwise the next comparison would start from the picture without values.
    m_shadow.reset(surface());
    m_tools = readTools(m_host->head());
    // Set again because opening and the first cycle have used up part of the time that open()
    // allowed.
    m_nextCycle = Clock::now() + std::chrono::milliseconds(m_options.intervalMs);
    return m_channel.send(WireType::Ready, readyJson());
}

// The greeting for a fresh or rebuilt mimic. It needs m_tools and m_layoutState as open() leaves
// them: parsing an empty layout state would throw.
std::string MimicWorker::readyJson() {
    const ToolDelays delays = readDelays();
    nlohmann::json hello{
        {"t", "hello"},
        {"mimic", ri32db::Utf8FromCp1252(m_mimic.name)},
        {"width", m_host->window().width()},
        {"height", m_host->window().height()},
        {"cycle", m_cycle},
        {"delays", {{"initial", delays.initial}, {"autopop", delays.autopop}, {"reshow", delays.reshow}}}};
    // toolsJson() gives a whole message as text, of which only the "tools" member goes into the
    // greeting.
    hello["tools"] = nlohmann::json::parse(toolsJson(m_tools))["tools"];
    const nlohmann::json layout = nlohmann::json::parse(m_layoutState);
    hello["unsaved"] = layout["unsaved"];
    hello["revert"] = layout["revert"];
    return jsonText(hello);
}

// One pass starts a cycle if due, finishes it if its values are in, then waits for one message at
// most. A live drag keeps handle() from returning, so no cycle starts or finishes until it ends.
void MimicWorker::serve() {
    const auto interval = std::chrono::milliseconds(m_options.intervalMs);
    while (!m_channel.closed() && !m_failed) {
        const Clock::time_point now = Clock::now();
        if (!m_cycleBegun && now >= m_nextCycle) {
            // The source reads while the worker goes on serving; the values are taken once in.
            m_poll->begin(++m_cycle);
            m_cycleBegun = true;
            // Adding to the planned time keeps the cycles on a steady grid. With an interval of
            // 1000, a cycle due at 5000 but begun at 5200 puts the next at 6000. Begun at 7300,
            // 6000 is already past, so the next is at 8300 and the missed ones do not follow in a
            // burst.
            m_nextCycle += interval;
            if (m_nextCycle <= now) // cycles that could not run in time are left out
                m_nextCycle = now + interval;
        }
        if (m_cycleBegun && m_poll->ready()) {
            m_cycleBegun = false;
            finishCycle();
        }
        // Rounded up, because 0.4 ms cut down to 0 would make the loop spin until the cycle is
        // due. A time already past comes out negative and is raised to 0 below.
        const long long wait =
            m_cycleBegun ? kAnswerPollMs
                         : std::chrono::ceil<std::chrono::milliseconds>(m_nextCycle - Clock::now()).count();
        if (std::optional<WireMessage> message =
                m_channel.receive(static_cast<int>(std::max<long long>(wait, 0))))
            handle(*message);
    }
}

// Takes the values that begin() asked for and sends the repainted areas as one update. Callers
// clear m_cycleBegun first.
void MimicWorker::finishCycle() {
    std::vector<std::string> warnings;
    CRect painted;
    m_poll->finish(
        [&](const CRect& area) {
            // Taken at the first repaint, so the time sent with the update leaves out the
            // painting. A cycle that repaints nothing keeps the earlier time.
            if (painted.IsRectEmpty())
                m_pollEnd = monotonicMicros();
            m_host->repaint(area);
            // Grows to the box around all areas: (0,0)-(10,10) and (50,20)-(60,30) give
            // (0,0)-(60,30). Untouched pixels in between cost only the comparison, since the
            // shadow drops what did not change.
            painted = painted.IsRectEmpty() ? area : (painted | area);
        },
        warnings);
    // insert() reports true just for a text not seen before, so a fault that lasts for many cycles
    // is logged once.
    for (const std::string& warning : warnings)
        if (m_warningsShown.insert(warning).second)
            std::cerr << "webmimic: " << ri32db::PrintableFromCp1252(m_mimic.name) << ": warning: " << warning
                      << "\n";
    if (!painted.IsRectEmpty())
        sendChanges(painted);
}

// Points into the window's own pixels instead of copying them, so a later repaint shows through
// and the result must not outlive the host. An empty Surface stands for a window that cannot be
// read.
Surface MimicWorker::surface() const {
    PLATFORM_WINDOW_SURFACE s{};
    if (!PlatformGetWindowSurface(m_host->window().wnd().GetSafeHwnd(), &s) || s.bitsPerPixel != 32 ||
        !s.pixels)
        return {};
    // The layer counts the stride in bytes, Surface in pixels: 4096 bytes become 1024.
    return Surface{s.width, s.height, static_cast<const std::uint32_t*>(s.pixels),
                   static_cast<std::size_t>(s.stride) / sizeof(std::uint32_t)};
}

bool MimicWorker::sendChanges(const CRect& area) {
    const Surface frame = surface();
    const std::vector<PixelRect> rects =
        m_shadow.takeChanges(frame, PixelRect{area.left, area.top, area.Width(), area.Height()});
    if (rects.empty())
        return false;
    // The sequence number moves only here, after the check for an empty list, so a comparison that
    // finds nothing uses up no number.
    const std::optional<std::string> update = encodeUpdate(
        UpdateHeader{false, ++m_sequence, static_cast<std::uint32_t>(m_cycle), m_pollEnd}, frame, rects);
    if (update)
        m_channel.send(WireType::Update, *update);
    return true;
}

void MimicWorker::sendWholeFrame(std::uint32_t viewer) {
    const CRect all = m_host->window().clientRect();
    sendChanges(all); // what the others have not seen yet goes to them first
    const Surface frame = surface();
    const PixelRect whole{0, 0, frame.width, frame.height};
    // Carries the current number without raising it. If the last update was 41 and changes were
    // pending, they go out as 42, this frame is also 42, and the next update is 43, which
    // continues from what the frame shows.
    const std::optional<std::string> update = encodeUpdate(
        UpdateHeader{true, m_sequence, static_cast<std::uint32_t>(m_cycle), m_pollEnd}, frame, {&whole, 1});
    if (!update)
        return;
    // A Frame is meant for one viewer, so its number goes in front; an Update carries none.
    std::string payload;
    putU32(payload, viewer);
    m_channel.send(WireType::Frame, payload + *update);
}

// The payload is the request, the cycle and then the PNG. If encoding fails the two numbers are
// sent alone, so the request still gets its reply. Neither the shadow nor the sequence is touched.
void MimicWorker::sendPicture(std::uint32_t request) {
    const Surface frame = surface();
    std::string payload;
    putU32(payload, request);
    putU32(payload, static_cast<std::uint32_t>(m_cycle));
    if (std::optional<std::string> png =
            encodeRect(frame, PixelRect{0, 0, frame.width, frame.height}, kUpdatePngEncoding))
        payload += *png;
    m_channel.send(WireType::PictureData, payload);
}

// m_tools is the list the viewers have, from the greeting or the last Tools message, so an equal
// list is not sent again.
void MimicWorker::sendTools(bool always) {
    std::vector<MimicTool> tools = readTools(m_host->head());
    if (!always && tools == m_tools)
        return;
    m_tools = std::move(tools);
    m_channel.send(WireType::Tools, toolsJson(m_tools));
}

void MimicWorker::answer(std::uint32_t viewer, std::uint32_t request, const std::string& json) {
    m_channel.send(WireType::Answer, viewerAndRequest(viewer, request) + json);
}

// Compares the text itself, so a drag that leaves the layout state as it was sends nothing.
void MimicWorker::sendLayoutState() {
    std::string state = m_layouts.stateJson(m_host->head());
    if (state == m_layoutState)
        return;
    m_layoutState = std::move(state);
    m_channel.send(WireType::LayoutState, m_layoutState);
}

// Can be reached from within a live drag, through handleDuringDrag() and handle(). The answers go
// out under viewer 0, since these messages carry a request number but no viewer.
void MimicWorker::layoutRequest(WireType type, std::uint32_t request) {
    // The chain is in the tracker's hands until the drag under way ends.
    if (m_drag) {
        answer(0, request,
               jsonText(nlohmann::json{{"t", "busy"},
                                       {"error", "an operator is moving a view; try again when "
                                                 "the drag is done"}}));
        return;
    }
    CDerOdeect& head = m_host->head();
    if (type == WireType::Layout) {
        answer(0, request, m_layouts.readBackJson(head));
        return;
    }
    const LayoutActions::Done done = type == WireType::Save ? m_layouts.save(head) : m_layouts.revert(head);
    if (done.rebuild) {
        // This frees the host that head refers to, so head must not be used below. On failure no
        // answer follows.
        if (!rebuild())
            return;
    } else {
        // Needed on this path only: after a rebuild the greeting has already carried the unsaved
        // and revert state.
        sendLayoutState();
    }
    answer(0, request, done.answer);
}

// The first number is the viewer for Join and Input, but the request for Picture, Save, Revert and
// Layout. A payload too short to hold it is dropped.
void MimicWorker::handle(const WireMessage& message) {
    const std::optional<std::uint32_t> first = getU32(message.payload, 0);
    if (!first)
        return;
    switch (message.type) {
    case WireType::Join:
        sendWholeFrame(*first);
        break;
    case WireType::Picture:
        sendPicture(*first);
        break;
    case WireType::Save:
    case WireType::Revert:
    case WireType::Layout:
        layoutRequest(message.type, *first);
        break;
    case WireType::Input: {
        const std::optional<std::uint32_t> request = getU32(message.payload, 4);
        if (!request)
            return;
        const MimicSize size{m_host->window().width(), m_host->window().height()};
        // The request at offset 4 was read, so at least eight bytes are there and substr() cannot
        // throw.
        const auto event = parseInput(std::string_view(message.payload).substr(8), size);
        if (const auto* problem = std::get_if<std::string>(&event))
            answer(*first, *request, jsonText(nlohmann::json{{"t", "error"}, {"error", *problem}}));
        else
            input(*first, *request, std::get<InputEvent>(event));
        break;
    }
    // A Leave ends up here as well: it matters only when it comes from the viewer who is dragging.
    default:
        break;
    }
}

// Carries out a click or a whole drag and answers last, so the updates it caused are on the
// channel before the answer. Input that arrives during a live drag does not come here but is
// handled in handleDuringDrag().
void MimicWorker::input(std::uint32_t viewer, std::uint32_t request, const InputEvent& event) {
    using Action = InputEvent::Action;
    CDerOdeect& head = m_host->head();
    CWnd& wnd = m_host->window().wnd();
    switch (event.action) {
    case Action::Click: {
        APPLKEY key{};
        const int hit = head.GetMouseHit(event.control ? static_cast<UINT>(MK_CONTROL) : 0u,
                                         CPoint(event.x, event.y), key);
        // Read after the hit, which may have changed what the chain shows. An empty rectangle
        // means that nothing needs painting.
        const CRect invalid = head.GetInvalidRect();
        if (!invalid.IsRectEmpty()) {
            m_host->repaint(invalid);
            sendChanges(invalid);
        }
        answer(viewer, request, jsonText(nlohmann::json{{"t", "clicked"}, {"hit", hit != 0}}));
        return;
    }
    case Action::Drag: {
        bool moved = false;
        // With both end coordinates given, the drag is carried out in one step. Without them the
        // page sends its moves one by one and liveDrag() waits for them.
        if (event.toX && event.toY) {
            mimic::MouseStep step;
            step.action = mimic::MouseStep::Action::Drag;
            step.from = CPoint(event.x, event.y);
            step.to = CPoint(*event.toX, *event.toY);
            step.views = event.views;
            std::vector<std::string> warnings;
            mimic::applyMouseSteps(head, wnd, {step}, "drag", warnings);
            // Success is judged by the absence of warnings from the step.
            moved = warnings.empty();
        } else {
            moved = liveDrag(viewer, event);
        }
        // The chain drew the rest of its elements without their background: all is drawn afresh.
        head.RedrawObj(&wnd);
        m_host->repaintAll();
        sendChanges(m_host->window().clientRect());
        sendTools(false);
        sendLayoutState();
        answer(viewer, request, jsonText(nlohmann::json{{"t", "dragged"}, {"moved", moved}}));
        return;
    }
    // A move, release or cancel outside a live drag, for instance one sent just before the page
    // learned that its drag had ended.
    default:
        answer(viewer, request, jsonText(nlohmann::json{{"t", "error"}, {"error", "no drag is under way"}}));
        return;
    }
}

// Does not return until the tracker is done. m_drag and s_dragging are set before the wait is
// installed, because the tracker may call it at once and feedDrag() reads both; they are cleared
// after it is removed.
bool MimicWorker::liveDrag(std::uint32_t viewer, const InputEvent& event) {
    m_drag = Drag{viewer, Clock::now(), false};
    s_dragging = this;
    PlatformSetMessageWait(&MimicWorker::waitDuringDrag);
    const int moved =
        mimic::dragFrom(m_host->head(), m_host->window().wnd(), CPoint(event.x, event.y), event.views);
    PlatformSetMessageWait(nullptr);
    s_dragging = nullptr;
    // Copied out before reset() destroys the record. A cancelled drag counts as not moved,
    // whatever dragFrom() returned.
    const bool cancelled = m_drag->cancelled;
    m_drag.reset();
    return moved && !cancelled;
}

void MimicWorker::waitDuringDrag(DWORD timeoutMs) {
    if (s_dragging)
        s_dragging->feedDrag(timeoutMs);
}

// Shows the viewers the tracker's frame as it stands, then waits for the dragging page's next event
// and hands it to the layer; everything else that comes meanwhile is answered at once.
void MimicWorker::feedDrag(DWORD timeoutMs) {
    sendChanges(m_host->window().clientRect());
    // INFINITE is a marker and not a length of time, so it becomes the latest possible time point.
    const auto until = timeoutMs == INFINITE ? Clock::time_point::max()
                                             : Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        if (m_channel.closed() || Clock::now() - m_drag->lastEvent > kDragIdle) {
            cancelDrag();
            return;
        }
        std::optional<WireMessage> message = m_channel.receive(kDragPollMs);
        if (!message)
            continue;
        // True once something was posted to the window. Only then does the wait end early, for
        // otherwise the tracker would wake with nothing to do.
        bool posted = handleDuringDrag(*message);
        // Whatever else came is taken too before the tracker runs again.
        while (std::optional<WireMessage> more = m_channel.receive(0))
            posted = handleDuringDrag(*more) || posted;
        if (posted)
            return;
    }
}

// Posts Escape to the window and leaves it to the tracker to end the drag; m_drag stays set until
// dragFrom() returns. The fresh time keeps the idle check from posting another Escape on the next
// wait.
void MimicWorker::cancelDrag() {
    m_drag->cancelled = true;
    m_drag->lastEvent = Clock::now();
    PlatformPostKey(m_host->window().wnd().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE);
}

bool MimicWorker::handleDuringDrag(const WireMessage& message) {
    const std::optional<std::uint32_t> viewer = getU32(message.payload, 0);
    if (!viewer)
        return false;
    if (message.type == WireType::Leave && *viewer == m_drag->viewer) {
        cancelDrag();
        return true;
    }
    // Joins and pictures are served as usual. Layout requests go the same way and are told busy,
    // because m_drag is set.
    if (message.type != WireType::Input) {
        handle(message);
        return false;
    }
    // Short payloads are allowed for here, unlike in handle(): a missing request becomes 0, and
    // the start is held to the payload's size. With 6 bytes substr() starts at 6 and gives an
    // empty text instead of throwing.
    const std::uint32_t request = getU32(message.payload, 4).value_or(0);
    const MimicSize size{m_host->window().width(), m_host->window().height()};
    const auto parsed = parseInput(
        std::string_view(message.payload).substr(std::min<std::size_t>(8, message.payload.size())), size);
    const InputEvent* event = std::get_if<InputEvent>(&parsed);
    using Action = InputEvent::Action;
    // Only the dragging viewer may steer. Input from others, a second click or drag from the same
    // viewer and text that does not parse are all told busy.
    const bool own = *viewer == m_drag->viewer && event &&
                     (event->action == Action::Move || event->action == Action::Release ||
                      event->action == Action::Cancel);
    if (!own) {
        answer(*viewer, request, jsonText(nlohmann::json{{"t", "busy"}}));
        return false;
    }
    if (event->action == Action::Cancel) {
        cancelDrag();
        return true;
    }
    // Only the dragger's own moves and releases renew the idle time, so traffic from other viewers
    // cannot keep an abandoned drag alive.
    m_drag->lastEvent = Clock::now();
    const HWND hwnd = m_host->window().wnd().GetSafeHwnd();
    // A move says that the left button is held, a release that it no longer is. Neither gets an
    // answer of its own: input() answers the drag request when the tracker has finished.
    if (event->action == Action::Move)
        PlatformPostMouse(hwnd, WM_MOUSEMOVE, MK_LBUTTON, event->x, event->y);
    else
        PlatformPostMouse(hwnd, WM_LBUTTONUP, 0, event->x, event->y);
    return true;
}

} // namespace webmimic
