#include "LiveHost.h"

#include "HostMessages.h"
#include "InputMapping.h"

#include "ChainBuilder.h"
#include "ChainHost.h"
#include "ChainTools.h"
#include "CodePage.h"
#include "MimicExtent.h"
#include "MimicLayout.h"
#include "MimicTables.h"
#include "ModbusValues.h"
#include "Pictures.h"
#include "ValueSource.h"

#include <platform/Display.h>
#include <platform/ToolTip.h>
#include <platform/Window.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

namespace livemimic {
namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kTestTimer = 2;
constexpr UINT_PTR kCycleReadTimer = 3; // while a cycle is read on the field bus
constexpr UINT kCycleReadCheckMs = 20;
// The largest view the window opens with unless --size says otherwise.
constexpr int kMaxViewWidth = 1280;
constexpr int kMaxViewHeight = 900;
constexpr int kScrollStep = 32;
constexpr std::uint64_t kSimulationSeed = 1;
constexpr char kWindowClass[] = "ZOREDUV";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string keyText(const APPLKEY& key) {
    return std::string(key.szSysAdr, strnlen(key.szSysAdr, sizeof key.szSysAdr)) + " " +
           std::string(key.szName, strnlen(key.szName, sizeof key.szName)) + " " +
           std::string(key.szMimic, strnlen(key.szMimic, sizeof key.szMimic)) + " " +
           std::to_string(key.nPosX) + " " + std::to_string(key.nPosY);
}

CPoint pointOf(LPARAM lParam) {
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

} // namespace

void LiveHost::ChainDeleter::operator()(CDerOdeect* pHead) const {
    pHead->DeleteAllViews(1);
    delete pHead;
}

LiveHost::LiveHost(const Options& options, const Trace& trace)
    : m_options(options), m_trace(trace), m_layouts(options.database) {}

LiveHost::~LiveHost() {
    if (m_cycleRunning && m_counting) {
        std::vector<std::string> ignored;
        m_counting->take(ignored);
    }
    m_poll.reset();
    m_counting.reset();
    m_source.reset();
    m_head.reset();
    m_pump.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

std::string LiveHost::open() {
    if (m_options.palette && !PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256))
        return "the layer has no palette display";
    // The library looks parameter descriptions up in the same database.
    std::error_code ec;
    const std::string database = std::filesystem::absolute(m_options.database, ec).string();
    setenv("RI32_DATABASE", database.c_str(), 1);

    std::string first = m_options.mimic;
    if (first.empty()) {
        std::string error;
        const std::optional<std::string> name = mimic::firstMimicName(m_options.database, error);
        if (!name)
            return error;
        first = *name;
    }
    if (std::string error = loadMimic(first); !error.empty())
        return error;
    if (m_options.modbus) {
        std::vector<std::string> errors;
        m_source = mimic::ModbusValues::open(m_options.database, INT_MAX, errors);
        if (!m_source)
            return "cannot poll the field bus: " + joined(errors);
    }
    InitObjDll(this);
    // Made large first: the chain is built before the mimic's extent is known.
    if (!CreateEx(0, kWindowClass, "livemimic", WS_OVERLAPPED | WS_VISIBLE, 0, 0, kMaxViewWidth,
                  kMaxViewHeight, nullptr, nullptr))
        return "the layer cannot make the mimic window";
    m_head.reset(new CDerOdeect(this));
    m_head->SetSymbolPath(mimic::symbolDirectory(m_options.database, {}).c_str());
    if (std::string error = buildMimic(); !error.empty())
        return error;

    const CSize extent = mimic::mimicExtent(*m_head, m_mimic);
    const int viewWidth = m_options.width ? m_options.width : std::min<int>(extent.cx, kMaxViewWidth);
    const int viewHeight = m_options.height ? m_options.height : std::min<int>(extent.cy, kMaxViewHeight);
    const int height = viewHeight + MimicScreen::statusHeightFor(*this); // the status line under the view
    std::string error;
    m_xWindow = XWindow::open(m_options.display, viewWidth, height, "livemimic: " + m_mimic.name, error);
    if (!m_xWindow)
        return error;
    m_presenter = std::make_unique<SurfacePresenter>(*m_xWindow, GetSafeHwnd());
    m_screen = std::make_unique<MimicScreen>(*this, *m_presenter, m_trace);
    m_screen->setBackground([this](CDC& dc, const CRect& area) { m_background->paint(dc, area); });
    XEventPump::Handlers handlers;
    handlers.idle = [this] { idle(); };
    handlers.expose = [this](const RECT& rc) { m_presenter->push(rc); };
    m_pump = std::make_unique<XEventPump>(*m_xWindow, GetSafeHwnd(), std::move(handlers));
    m_pump->install();
    onHostResize(viewWidth, height);
    if (std::string problem = showMimic(); !problem.empty())
        return problem;
    SetTimer(kPollTimer, static_cast<UINT>(m_options.intervalMs), nullptr);
    traceTools();
    m_trace.line("ready " + std::to_string(m_xWindow->windowId()) + " " + std::to_string(viewWidth) + " " +
                 std::to_string(height) + " " + std::to_string(viewHeight) + " " + m_mimic.name);
    return "";
}

std::string LiveHost::loadMimic(const std::string& name) {
    const std::string shown = "cannot show mimic \"" + ri32db::PrintableFromCp1252(name) + "\" of " +
                              ri32db::PrintableUtf8(m_options.database.string()) + ":\n";
    if (std::string error = m_layouts.reading(name); !error.empty())
        return shown + error;
    mimic::TableRead table = mimic::readMimic(m_options.database, name);
    if (!table.mimic)
        return shown + joined(table.errors);
    m_mimic = std::move(*table.mimic);
    const layouts::Layout stored = mimic::layoutOf(m_mimic);
    if (const auto kept = m_layouts.kept(name))
        mimic::applyLayout(m_mimic, kept->stored, kept->placed);
    m_layouts.opened(stored, mimic::layoutOf(m_mimic));
    return "";
}

std::string LiveHost::buildMimic() {
    mimic::BuildOutcome built = mimic::buildChain(*m_head, m_mimic);
    for (const std::string& warning : built.warnings)
        std::cerr << "livemimic: warning: " << warning << "\n";
    if (!built.ok())
        return joined(built.errors);
    if (!m_options.modbus)
        m_source =
            std::make_unique<mimic::SimulatedValues>(mimic::controllersOf(m_mimic), kSimulationSeed, INT_MAX);
    m_counting = std::make_unique<CountingValues>(*m_source);
    m_poll = std::make_unique<mimic::PollLoop>(
        *m_head, m_mimic, *m_counting, mimic::PollReport{}, m_noReport,
        [this](const CRect& window) { return m_screen->geometry().mimicOf(window); });
    return "";
}

std::string LiveHost::showMimic() {
    const CSize extent = mimic::mimicExtent(*m_head, m_mimic);
    ViewGeometry& geometry = m_screen->geometry();
    geometry.setMimicSize(extent);
    if (!m_screen->canvas().create(*this, geometry.mimicSize()))
        return "the layer cannot make a canvas of " + std::to_string(geometry.mimicSize().cx) + " x " +
               std::to_string(geometry.mimicSize().cy) + " pixels for the mimic";
    m_background = std::make_unique<mimic::Background>();
    reportPictures();
    if (!m_mimic.background.empty())
        if (std::string error = m_background->load(m_mimic.background, extent.cx, extent.cy);
            !error.empty() && m_missingPictures.empty())
            notice(error);
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
    const float ratio = geometry.ratio();
    m_head->SetLogicRatio(ratio, ratio);
    // A position the chain does not hold first, so that every tool is placed afresh.
    m_head->NewScrollPos(CPoint(-1, -1));
    m_head->NewScrollPos(geometry.scroll());
    m_xWindow->setTitle("livemimic: " + ri32db::PrintableFromCp1252(m_mimic.name));
    m_screen->redrawAll(*m_head);
    noteUnsaved();
    return "";
}

void LiveHost::reportPictures() {
    m_missingPictures = mimic::missingPictures(m_mimic);
    for (const mimic::MissingPicture& problem : m_missingPictures)
        std::cerr << "livemimic: " << problem.message << "\n";
    if (!m_missingPictures.empty()) {
        const mimic::MissingPicture& first = m_missingPictures.front();
        const std::size_t more = m_missingPictures.size() - 1;
        notice("cannot load the picture " + first.path +
               (more ? " and " + std::to_string(more) + " more" : "") +
               (first.workingDirectory.empty()
                    ? " ("
                    : " (relative to the working directory " + first.workingDirectory + "; ") +
               "see the log)");
    }
}

void LiveHost::switchMimic(const std::string& name, bool remember) {
    mimic::TableRead table = mimic::readMimic(m_options.database, name);
    if (!table.mimic) {
        notice("cannot open mimic " + ri32db::PrintableFromCp1252(name));
        std::cerr << "livemimic: cannot open mimic \"" << ri32db::PrintableFromCp1252(name) << "\":\n"
                  << joined(table.errors) << "\n";
        return;
    }
    const std::string left = m_mimic.name;
    m_layouts.leaving(*m_head);
    dropCycle();
    m_poll.reset();
    m_counting.reset();
    m_head->DeleteAllViews(0);
    m_notice.clear();
    std::string problem = loadMimic(name);
    if (problem.empty())
        problem = buildMimic();
    if (problem.empty())
        problem = showMimic();
    if (!problem.empty()) {
        std::cerr << "livemimic: mimic \"" << ri32db::PrintableFromCp1252(name) << "\": " << problem << "\n";
        notice("mimic " + ri32db::PrintableFromCp1252(name) + " is incomplete");
    }
    if (remember && left != name)
        m_history.push_back(left);
    m_trace.line("mimic " + m_mimic.name);
    m_toolsTraced.clear();
    traceTools();
}

bool LiveHost::ensureCanvasCovers() {
    const CRect used = m_head->GetMinMimicSize();
    const CSize have = m_screen->canvas().size();
    if (used.right <= have.cx && used.bottom <= have.cy)
        return false;
    ViewGeometry& geometry = m_screen->geometry();
    geometry.setMimicSize(CSize(std::max<int>(have.cx, used.right + mimic::kMimicMargin),
                                std::max<int>(have.cy, used.bottom + mimic::kMimicMargin)));
    m_screen->canvas().create(*this, geometry.mimicSize());
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
    return true;
}

int LiveHost::run() {
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(msg.wParam);
        if (got < 0) {
            std::cerr << "livemimic: the message queue failed\n";
            return 1;
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

BOOL LiveHost::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control learns about the mouse from the messages the host relays.
    if (m_head && pMsg->hwnd == GetSafeHwnd() && pMsg->message >= WM_MOUSEFIRST &&
        pMsg->message <= WM_MOUSELAST)
        m_head->RelayEvent(pMsg);
    return FALSE;
}

LRESULT LiveHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the canvas covers everything
    case WM_TIMER:
        if (wParam == kPollTimer)
            onPollCycle();
        else if (wParam == kCycleReadTimer)
            onCycleRead();
        else if (wParam == kTestTimer)
            onTestStep();
        return 0;
    case WM_LBUTTONDOWN:
        onLeftDown(wParam, pointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(wParam, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(pointOf(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        onKey(static_cast<UINT>(wParam));
        return 0;
    case kWmWheel:
        onWheel(wParam, static_cast<WPARAM>(lParam));
        return 0;
    case kWmHostResize:
        onHostResize(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_CLOSE:
        close();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void LiveHost::onPaint() {
    PAINTSTRUCT ps{};
    BeginPaint(&ps);
    const CRect update(ps.rcPaint);
    EndPaint(&ps);
    if (!m_screen || !m_head)
        return;
    if (m_dragging) { // the chain is inside its drag: it is drawn when the drag is over
        m_paintedDuringDrag |= update;
        return;
    }
    m_screen->repaintMimic(*m_head, CRect());
    m_screen->show(update);
}

void LiveHost::onPollCycle() {
    // A cycle still reading (a controller's timeout) is not overtaken: the next one starts after it.
    if (m_dragging || m_testing || m_paused || !m_poll || m_cycleRunning)
        return;
    ++m_cycle;
    m_cycleStart = Clock::now();
    m_cycleRunning = true;
    m_poll->begin(m_cycle);
    if (m_poll->ready())
        finishCycle();
    else
        SetTimer(kCycleReadTimer, kCycleReadCheckMs, nullptr);
}

void LiveHost::onCycleRead() {
    // The values wait while a drag holds the chain.
    if (m_dragging || !m_poll || !m_poll->ready())
        return;
    KillTimer(kCycleReadTimer);
    finishCycle();
}

void LiveHost::finishCycle() {
    m_cycleRunning = false;
    long pixels = 0;
    std::vector<std::string> warnings;
    m_poll->finish(
        [&](const CRect& area) {
            pixels += m_options.fullRepaint ? 0 : m_screen->repaintMimic(*m_head, area);
        },
        warnings);
    if (m_options.fullRepaint)
        pixels = m_screen->redrawAll(*m_head);
    m_xWindow->flush();
    m_lastCycleAt = std::chrono::system_clock::now();
    // Values may widen a mimic without a stored size.
    if (m_mimic.width == 0 && ensureCanvasCovers())
        pixels = m_screen->redrawAll(*m_head);
    m_lastCycleMs = millisecondsSince(m_cycleStart);
    m_lastCyclePixels = pixels;
    for (const std::string& warning : warnings)
        if (std::find(m_warningsShown.begin(), m_warningsShown.end(), warning) == m_warningsShown.end()) {
            m_warningsShown.push_back(warning);
            std::cerr << "livemimic: warning: " << warning << "\n";
        }
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", m_lastCycleMs);
    traceTools();
    m_trace.line("cycle " + std::to_string(m_cycle) +
                 " parameters=" + std::to_string(m_counting->parameters()) +
                 " controllers=" + std::to_string(m_counting->controllers()) + " ms=" + ms +
                 " pixels=" + std::to_string(pixels));
    updateStatus();
}

void LiveHost::dropCycle() {
    if (!m_cycleRunning)
        return;
    KillTimer(kCycleReadTimer);
    std::vector<std::string> ignored;
    m_counting->take(ignored);
    m_cycleRunning = false;
}

void LiveHost::onTestStep() {
    if (m_dragging || !m_head)
        return;
    const CRect area = m_head->TestViewSequences(this, 0);
    const long pixels = m_screen->repaintMimic(*m_head, area);
    ++m_testSteps;
    m_trace.line("test " + std::to_string(m_testSteps) + " pixels=" + std::to_string(pixels));
}

void LiveHost::onLeftDown(WPARAM keys, CPoint point) {
    if (!m_head || !m_screen->viewRect().PtInRect(point))
        return;
    if (m_dragMode != DragMode::Off)
        drag(keys, point);
    else
        select(keys, point);
}

void LiveHost::select(WPARAM keys, CPoint point) {
    APPLKEY key{};
    const int hit = m_head->GetMouseHit(static_cast<UINT>(keys), point, key);
    m_trace.line(hit ? "hit " + keyText(key) : std::string("nohit"));
    m_screen->repaintMimic(*m_head, CRect());
}

void LiveHost::onMouseMove(CPoint point) {
    m_pointer = point;
}

void LiveHost::drag(WPARAM keys, CPoint point) {
    // Pending paints first, and the tip the press hid: the tracker's frame is drawn on what is seen.
    UpdateWindow();
    m_screen->refreshTip();
    m_dragging = true;
    m_paintedDuringDrag = CRect();
    const int moved = m_head->Moving(this, static_cast<UINT>(keys), point, &m_screen->canvas().dc());
    m_dragging = false;
    m_presenter->pushChanges(); // the frame the tracker took away
    // The chain drew the rest of its elements onto the canvas without their background; everything is
    // drawn afresh.
    ensureCanvasCovers();
    m_screen->redrawAll(*m_head);
    m_trace.line("moved " + std::to_string(moved));
    if (moved)
        noteUnsaved();
    else // a press that dragged nothing is a click: it selects, as outside edit mode
        select(keys, point);
    traceTools();
}

void LiveHost::onDoubleClick(WPARAM keys, CPoint point) {
    if (!m_head || !m_screen->viewRect().PtInRect(point))
        return;
    APPLKEY key{};
    const int hit = m_head->GetMouseHit(static_cast<UINT>(keys), point, key);
    m_screen->repaintMimic(*m_head, CRect());
    if (!hit)
        return;
    CString target;
    const unsigned short ref = m_head->GetMimicRef(key, target);
    if (ref == 0xFFFF || ref == 0 || target.IsEmpty()) {
        m_trace.line("nolink " + keyText(key));
        return;
    }
    m_trace.line("link " + std::to_string(ref) + " " + static_cast<const char*>(target));
    switchMimic(static_cast<const char*>(target), true);
}

void LiveHost::onKey(UINT vk) {
    const CPoint scroll = m_screen->geometry().scroll();
    const CSize view = m_screen->geometry().viewSize();
    switch (vk) {
    case 'E':
        setDragMode(m_dragMode == DragMode::Off ? DragMode::ParmViews : DragMode::Off);
        break;
    case 'V':
        setDragMode(m_dragMode == DragMode::Views ? DragMode::ParmViews : DragMode::Views);
        break;
    case 'W':
        saveLayout();
        break;
    case 'R':
        revertLayout();
        break;
    case 'T':
        toggleTest();
        break;
    case 'S':
        savePng();
        break;
    case 'P':
        togglePause();
        break;
    case 'F':
        m_trace.line("redrawn pixels=" + std::to_string(m_screen->redrawAll(*m_head)));
        break;
    case 'Q':
    case VK_ESCAPE:
        PostMessage(WM_CLOSE);
        break;
    case VK_LEFT:
        scrollTo(scroll + CPoint(-kScrollStep, 0));
        break;
    case VK_RIGHT:
        scrollTo(scroll + CPoint(kScrollStep, 0));
        break;
    case VK_UP:
        scrollTo(scroll + CPoint(0, -kScrollStep));
        break;
    case VK_DOWN:
        scrollTo(scroll + CPoint(0, kScrollStep));
        break;
    case VK_PRIOR:
        scrollTo(scroll + CPoint(0, -std::max<int>(view.cy - kScrollStep, kScrollStep)));
        break;
    case VK_NEXT:
        scrollTo(scroll + CPoint(0, std::max<int>(view.cy - kScrollStep, kScrollStep)));
        break;
    case VK_HOME:
        scrollTo(CPoint(0, 0));
        break;
    case VK_OEM_PLUS:
    case VK_ADD:
        zoomTo(m_screen->geometry().zoomLevel() + 1);
        break;
    case VK_OEM_MINUS:
    case VK_SUBTRACT:
        zoomTo(m_screen->geometry().zoomLevel() - 1);
        break;
    case VK_BACK:
        if (!m_history.empty()) {
            const std::string previous = m_history.back();
            m_history.pop_back();
            switchMimic(previous, false);
        }
        break;
    default:
        break;
    }
}

void LiveHost::onWheel(WPARAM direction, WPARAM keys) {
    if (m_dragging)
        return;
    if ((keys & MK_CONTROL) && (direction == kWheelUp || direction == kWheelDown)) {
        zoomTo(m_screen->geometry().zoomLevel() + (direction == kWheelUp ? 1 : -1));
        return;
    }
    const bool sideways = direction == kWheelLeft || direction == kWheelRight || (keys & MK_SHIFT) != 0;
    const int step = (direction == kWheelUp || direction == kWheelLeft) ? -kScrollStep : kScrollStep;
    const CPoint scroll = m_screen->geometry().scroll();
    scrollTo(sideways ? scroll + CPoint(step, 0) : scroll + CPoint(0, step));
}

void LiveHost::onHostResize(int width, int height) {
    CRect client;
    GetClientRect(&client);
    if (client.Width() != width || client.Height() != height)
        MoveWindow(0, 0, width, height, TRUE);
    m_screen->resize(CSize(width, height));
    const ViewGeometry& geometry = m_screen->geometry();
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
    if (m_head)
        m_head->NewScrollPos(geometry.scroll());
    Invalidate(FALSE);
}

void LiveHost::close() {
    KillTimer(kPollTimer);
    KillTimer(kTestTimer);
    dropCycle();
    if (m_head)
        m_layouts.leaving(*m_head);
    for (const std::string& name : m_layouts.unsavedMimics())
        std::cerr << "livemimic: the layout changes of mimic \"" << ri32db::PrintableFromCp1252(name)
                  << "\" were not saved\n";
    m_poll.reset();
    m_counting.reset();
    m_source.reset();
    m_head.reset();
    m_trace.line("closed");
    DestroyWindow();
}

void LiveHost::scrollTo(CPoint scroll) {
    if (m_dragging || !m_screen->geometry().setScroll(scroll))
        return;
    const CPoint now = m_screen->geometry().scroll();
    SetScrollPos(SB_HORZ, now.x, FALSE);
    SetScrollPos(SB_VERT, now.y, FALSE);
    m_head->NewScrollPos(now); // invalidates the whole window: the next paint shows the new part
    m_trace.line("scroll " + std::to_string(now.x) + " " + std::to_string(now.y));
    traceTools();
}

void LiveHost::zoomTo(int level) {
    ViewGeometry& geometry = m_screen->geometry();
    const CPoint anchor = m_screen->viewRect().PtInRect(m_pointer) ? m_pointer : CPoint(0, 0);
    if (m_dragging || !geometry.setZoomLevel(level, anchor))
        return;
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
    SetScrollPos(SB_HORZ, geometry.scroll().x, FALSE);
    SetScrollPos(SB_VERT, geometry.scroll().y, FALSE);
    const float ratio = geometry.ratio();
    m_head->SetLogicRatio(ratio, ratio);
    // The ratio moves the tools of first parameter views only; a new scroll position moves them all.
    m_head->NewScrollPos(CPoint(-1, -1));
    m_head->NewScrollPos(geometry.scroll());
    Invalidate(FALSE);
    m_trace.line("zoom " + std::to_string(geometry.zoom().num) + "/" + std::to_string(geometry.zoom().den));
    traceTools();
    updateStatus();
}

void LiveHost::setDragMode(DragMode mode) {
    if (m_dragging)
        return;
    m_dragMode = mode;
    m_head->SetMoveParmView(mode == DragMode::ParmViews ? 1 : 0);
    m_head->SetMoveViews(mode == DragMode::Views ? 1 : 0);
    m_trace.line(std::string("mode ") + (mode == DragMode::ParmViews ? "parmviews"
                                         : mode == DragMode::Views   ? "views"
                                                                     : "off"));
    updateStatus();
}

void LiveHost::saveLayout() {
    if (!m_head || m_dragging)
        return;
    const layouts::SaveResult saved = m_layouts.save(*m_head);
    for (const std::string& line : saved.errors)
        std::cerr << "livemimic: " << line << "\n";
    for (const std::string& line : saved.warnings)
        std::cerr << "livemimic: warning: " << line << "\n";
    m_trace.line(saved.ok() ? "layout saved " + std::to_string(saved.parmViews)
                            : std::string("layout not saved"));
    notice(saved.summary());
    noteUnsaved();
}

void LiveHost::revertLayout() {
    if (!m_head || m_dragging)
        return;
    const layouts::SaveResult reverted = m_layouts.revert(*m_head);
    if (!reverted.ok()) {
        std::cerr << "livemimic: " << reverted.errors.front() << "\n";
        m_trace.line("layout not reverted");
        notice(reverted.summary());
        return;
    }
    // The mimic as the database holds it now.
    switchMimic(m_mimic.name, false);
    m_trace.line("layout reverted " + std::to_string(reverted.parmViews));
    notice(reverted.summary());
}

void LiveHost::noteUnsaved() {
    m_unsaved = m_head && m_layouts.unsaved(*m_head);
    updateStatus();
}

void LiveHost::toggleTest() {
    m_testing = !m_testing;
    if (m_testing)
        SetTimer(kTestTimer, static_cast<UINT>(m_options.testIntervalMs), nullptr);
    else
        KillTimer(kTestTimer);
    m_trace.line(m_testing ? "testing on" : "testing off");
    updateStatus();
}

void LiveHost::togglePause() {
    m_paused = !m_paused;
    m_trace.line(m_paused ? "polling paused" : "polling resumed");
    updateStatus();
}

void LiveHost::savePng() {
    std::error_code ec;
    std::filesystem::create_directories(m_options.outDir, ec);
    std::filesystem::path file;
    do
        file = m_options.outDir / ("livemimic-" + std::to_string(++m_savedFiles) + ".png");
    while (std::filesystem::exists(file, ec));
    if (!PlatformSaveWindowPng(GetSafeHwnd(), file.string().c_str())) {
        std::cerr << "livemimic: cannot write " << file.string() << "\n";
        notice("cannot save " + file.string());
        return;
    }
    m_trace.line("saved " + file.string());
    notice("saved " + file.string());
}

void LiveHost::idle() {
    if (!m_screen)
        return;
    if (m_dragging)
        m_presenter->pushChanges(); // the tracker's frame, which nobody reports
    else
        m_screen->refreshTip();
}

void LiveHost::notice(const std::string& text) {
    m_notice = text;
    updateStatus();
}

namespace {

std::string clockTime(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::string controllerStates(std::size_t warning, std::size_t error) {
    if (warning == 0 && error == 0)
        return "no controller in warning or error";
    const auto count = [](std::size_t n, const char* state) {
        return std::to_string(n) + (n == 1 ? " controller in " : " controllers in ") + state;
    };
    if (error == 0)
        return count(warning, "warning");
    if (warning == 0)
        return count(error, "error");
    return count(warning, "warning") + ", " + std::to_string(error) + " in error";
}

} // namespace

void LiveHost::updateStatus() {
    if (!m_screen)
        return;
    std::string text = ri32db::PrintableFromCp1252(m_mimic.name);
    if (m_poll && m_cycle > 0)
        text += " | last cycle " + clockTime(m_lastCycleAt) + " | " +
                controllerStates(m_poll->controllersInWarning(), m_poll->controllersInError());
    else
        text += " | waiting for the first poll";
    if (m_dragMode != DragMode::Off)
        text += m_dragMode == DragMode::ParmViews ? " | edit: drag parameter views"
                                                  : " | edit: drag single views";
    if (m_unsaved) {
        text += " | unsaved changes";
    } else {
        std::string others;
        for (const std::string& name : m_layouts.unsavedMimics())
            if (name != m_mimic.name)
                others += (others.empty() ? "" : ", ") + ri32db::PrintableFromCp1252(name);
        if (!others.empty())
            text += " | unsaved changes in " + others;
    }
    if (m_testing)
        text += " | test sequences";
    else if (m_paused)
        text += " | paused";
    const ZoomLevel zoom = m_screen->geometry().zoom();
    const int percent = 100 * zoom.den / zoom.num;
    if (m_options.technicalStatus) {
        if (m_counting && m_cycle > 0) {
            char ms[32];
            std::snprintf(ms, sizeof ms, "%.2f ms", m_lastCycleMs);
            text += " | " + std::to_string(m_counting->controllers()) + " controllers, " +
                    std::to_string(m_counting->parameters()) + " parameters | cycle " +
                    std::to_string(m_cycle) + ": " + ms + ", " + std::to_string(m_lastCyclePixels) + " px";
        }
        text += " | zoom " + std::to_string(percent) + "%";
    } else if (percent != 100) {
        text += " | zoom " + std::to_string(percent) + "%";
    }
    if (!m_notice.empty())
        text += " | " + m_notice;
    m_screen->setStatus(text);
    if (text != m_statusTraced)
        m_trace.line("status " + text);
    m_statusTraced = std::move(text);
}

void LiveHost::traceTools() {
    if (!m_trace.enabled())
        return;
    const std::vector<mimic::ChainTool> tools = mimic::chainTools();
    m_toolsTraced.resize(tools.size());
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (!tools[i].present)
            continue;
        std::string line =
            "tool " + std::to_string(i + 1) + " " + rectFields(tools[i].rect) + " " + tools[i].text;
        if (line != m_toolsTraced[i])
            m_trace.line(line);
        m_toolsTraced[i] = std::move(line);
    }
}

} // namespace livemimic
