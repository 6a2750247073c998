// The host's polling loop, one cycle at a time: ask the chain what to poll (GetZIZParamList for all
// controllers), hand every value that came to UpdateZIZParameter, flag controllers that raised an
// alarm (warning) or stopped answering after they had answered (error) on all their parameter views
// of the mimic, and repaint what GetInvalidRect reports.
#pragma once

#include "ValueSource.h"

#include <DerOde.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace mimic {

struct PollReport {
    bool poll = false;    // the polling list of every cycle
    bool invalid = false; // the rectangles of every cycle and the flags the host set
};

// The chain's polling list for all controllers.
std::vector<KIVPARID> pollingList(CDerOdeect& head);

// The keys of every parameter view of the chain, in chain order (GetNextParmCoord).
std::vector<APPLKEY> parmCoords(CDerOdeect& head);

// "(l,t)-(r,b)".
std::string rectText(const CRect& rc);

class PollLoop {
public:
    using Repaint = std::function<void(const CRect&)>;

    PollLoop(CDerOdeect& head, ValueSource& source, PollReport report, std::ostream& out);

    // Runs cycle (from 1) and repaints through repaint; warnings are appended.
    void run(int cycle, const Repaint& repaint, std::vector<std::string>& warnings);

private:
    void deliver(int cycle, const std::vector<Reading>& readings);
    void flagControllers(int cycle, const CycleAnswers& answers);
    void flag(int cycle, const std::string& address, unsigned flags, const char* why);

    CDerOdeect& m_head;
    ValueSource& m_source;
    PollReport m_report;
    std::ostream& m_out;
    std::set<std::string> m_answered;
    std::set<std::string> m_warned;
    std::set<std::string> m_failed;
};

} // namespace mimic
