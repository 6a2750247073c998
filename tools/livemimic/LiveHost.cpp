#include "LiveHost.h"

#include "HostMessages.h"
#include "InputMapping.h"

#include "ChainBuilder.h"
#include "MimicTables.h"
#include "ModbusValues.h"
#include "ValueSource.h"

#include <platform/Display.h>
#include <platform/ToolTip.h>
#include <platform/Window.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace livemimic {
namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kTestTimer = 2;
constexpr UINT_PTR kCycleReadTimer = 3; // while a cycle is read on the field bus
constexpr UINT kCycleReadCheckMs = 20;
// Room right of and below the parameter views of a mimic without a stored size.
constexpr int kMargin = 16;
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

std::vector<mimic::Controller> controllersOf(const mimic::Mimic& stored) {
    std::vector<mimic::Controller> controllers;
    for (const mimic::ParmView& parmView : stored.parmViews)
        if (controllers.empty() || controllers.back().address != parmView.key.address)
            controllers.push_back({parmView.key.address, parmView.key.typeName});
    return controllers;
}

// The symbol list takes its directory as a plain prefix of file names: "symbols" beside the database.
std::string symbolDirectory(const std::filesystem::path& database) {
    std::string dir = (database.parent_path() / "symbols").string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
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

LiveHost::LiveHost(const Options& options, const Trace& trace) : m_options(options), m_trace(trace) {}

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

    if (std::string error = loadMimic(m_options.mimic); !error.empty())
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
    m_head->SetSymbolPath(symbolDirectory(m_options.database).c_str());
    if (std::string error = buildMimic(); !error.empty())
        return error;

    const CSize extent = mimicExtent();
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
    mimic::TableRead table = mimic::readMimic(m_options.database, name);
    if (!table.mimic)
        return "cannot show mimic \"" + name + "\" of " + m_options.database.string() + ":\n" +
               joined(table.errors);
    m_mimic = std::move(*table.mimic);
    return "";
}

std::string LiveHost::buildMimic() {
    mimic::BuildOutcome built = mimic::buildChain(*m_head, m_mimic);
    for (const std::string& warning : built.warnings)
        std::cerr << "livemimic: warning: " << warning << "\n";
    if (!built.ok())
        return joined(built.errors);
    if (!m_options.modbus)
        m_source = std::make_unique<mimic::SimulatedValues>(controllersOf(m_mimic), kSimulationSeed, INT_MAX);
    m_counting = std::make_unique<CountingValues>(*m_source);
    m_poll =
        std::make_unique<mimic::PollLoop>(*m_head, m_mimic, *m_counting, mimic::PollReport{}, m_noReport);
    return "";
}

std::string LiveHost::showMimic() {
    const CSize extent = mimicExtent();
    ViewGeometry& geometry = m_screen->geometry();
    geometry.setMimicSize(extent);
    if (!m_screen->canvas().create(*this, geometry.mimicSize()))
        return "the layer cannot make a canvas of " + std::to_string(geometry.mimicSize().cx) + " x " +
               std::to_string(geometry.mimicSize().cy) + " pixels for the mimic";
    m_background = std::make_unique<mimic::Background>();
    if (!m_mimic.background.empty())
        if (std::string error =
                m_background->load(mimic::pictureDirectory(), m_mimic.background, extent.cx, extent.cy);
            !error.empty())
            std::cerr << "livemimic: warning: " << error << "\n";
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
    const float ratio = geometry.ratio();
    m_head->SetLogicRatio(ratio, ratio);
    // A position the chain does not hold first, so that every tool is placed afresh.
    m_head->NewScrollPos(CPoint(-1, -1));
    m_head->NewScrollPos(geometry.scroll());
    m_xWindow->setTitle("livemimic: " + m_mimic.name);
    m_screen->redrawAll(*m_head);
    updateStatus();
    return "";
}

void LiveHost::switchMimic(const std::string& name, bool remember) {
    mimic::TableRead table = mimic::readMimic(m_options.database, name);
    if (!table.mimic) {
        notice("cannot open mimic " + name);
        std::cerr << "livemimic: cannot open mimic \"" << name << "\":\n" << joined(table.errors) << "\n";
        return;
    }
    const std::string left = m_mimic.name;
    dropCycle();
    m_poll.reset();
    m_counting.reset();
    m_head->DeleteAllViews(0);
    m_mimic = std::move(*table.mimic);
    std::string problem = buildMimic();
    if (problem.empty())
        problem = showMimic();
    if (!problem.empty()) {
        std::cerr << "livemimic: mimic \"" << name << "\": " << problem << "\n";
        notice("mimic " + name + " is incomplete");
    }
    if (remember)
        m_history.push_back(left);
    m_trace.line("mimic " + m_mimic.name);
    m_toolsTraced.clear();
    traceTools();
}

CSize LiveHost::mimicExtent() {
    if (m_mimic.width != 0 && m_mimic.height != 0)
        return CSize(m_mimic.width, m_mimic.height);
    const CRect used = m_head->GetMinMimicSize();
    return CSize(std::max<int>(used.right, 0) + kMargin, std::max<int>(used.bottom, 0) + kMargin);
}

void LiveHost::ensureCanvasCovers() {
    const CRect used = m_head->GetMinMimicSize();
    const CSize have = m_screen->canvas().size();
    if (used.right <= have.cx && used.bottom <= have.cy)
        return;
    ViewGeometry& geometry = m_screen->geometry();
    geometry.setMimicSize(
        CSize(std::max<int>(have.cx, used.right + kMargin), std::max<int>(have.cy, used.bottom + kMargin)));
    m_screen->canvas().create(*this, geometry.mimicSize());
    SetScrollRange(SB_HORZ, 0, geometry.maxScroll().x, FALSE);
    SetScrollRange(SB_VERT, 0, geometry.maxScroll().y, FALSE);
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
    if (m_dragMode != DragMode::Off) {
        drag(keys, point);
        return;
    }
    APPLKEY key{};
    const int hit = m_head->GetMouseHit(static_cast<UINT>(keys), point, key);
    m_trace.line(hit ? "hit " + keyText(key) : std::string("nohit"));
    m_screen->repaintMimic(*m_head, CRect());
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
    case 'M':
        setDragMode(m_dragMode == DragMode::ParmViews ? DragMode::Off : DragMode::ParmViews);
        break;
    case 'V':
        setDragMode(m_dragMode == DragMode::Views ? DragMode::Off : DragMode::Views);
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
    if (m_dragging || !geometry.setZoomLevel(level))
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
    m_dragMode = mode;
    m_head->SetMoveParmView(mode == DragMode::ParmViews ? 1 : 0);
    m_head->SetMoveViews(mode == DragMode::Views ? 1 : 0);
    m_trace.line(std::string("mode ") + (mode == DragMode::ParmViews ? "parmviews"
                                         : mode == DragMode::Views   ? "views"
                                                                     : "off"));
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

void LiveHost::updateStatus() {
    if (!m_screen)
        return;
    std::string text = m_mimic.name;
    if (m_counting && m_cycle > 0) {
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.2f ms", m_lastCycleMs);
        text += " | " + std::to_string(m_counting->controllers()) + " controllers, " +
                std::to_string(m_counting->parameters()) + " parameters | cycle " + std::to_string(m_cycle) +
                ": " + ms + ", " + std::to_string(m_lastCyclePixels) + " px";
    } else {
        text += " | waiting for the first poll";
    }
    const ZoomLevel zoom = m_screen->geometry().zoom();
    text += " | zoom " + std::to_string(100 * zoom.den / zoom.num) + "%";
    if (m_dragMode != DragMode::Off)
        text += m_dragMode == DragMode::ParmViews ? " | drag: parameter views" : " | drag: views";
    if (m_testing)
        text += " | test sequences";
    else if (m_paused)
        text += " | paused";
    if (!m_notice.empty())
        text += " | " + m_notice;
    m_screen->setStatus(text);
}

void LiveHost::traceTools() {
    if (!m_trace.enabled() || !CDerOdeect::m_pToolTip)
        return;
    const HWND tip = CDerOdeect::m_pToolTip->GetSafeHwnd();
    m_toolsTraced.resize(static_cast<std::size_t>(std::max(CDerOdeect::m_iToolTipCount, 0)));
    for (int id = 1; id <= CDerOdeect::m_iToolTipCount; ++id) {
        char text[kToolTipClassicTextLimit + 1] = {};
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = GetSafeHwnd();
        info.uId = static_cast<UINT_PTR>(id);
        info.lpszText = text;
        if (!::SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)))
            continue;
        std::string line = "tool " + std::to_string(id) + " " + rectFields(info.rect) + " " + text;
        std::string& traced = m_toolsTraced[static_cast<std::size_t>(id - 1)];
        if (line != traced)
            m_trace.line(line);
        traced = std::move(line);
    }
}

} // namespace livemimic
