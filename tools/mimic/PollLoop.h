// The host's polling loop, one cycle at a time: ask the chain what to poll (GetZIZParamList for all
// controllers), hand the polling list to the value source, and once its answers are in, hand every
// value to UpdateZIZParameter, set and clear the controllers' warning and error flags
// (ControllerFlags) and repaint what GetInvalidRect reports. Every host runs its cycles through this
// loop, on its user-interface thread: run() for a host that may wait, begin() and finish() for one
// that goes on with its events while the source reads (ready() tells when to finish).
#pragma once

#include "ChainBuilder.h"
#include "ControllerFlags.h"
#include "Mimic.h"
#include "ValueSource.h"

#include <DerOde.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace mimic {

struct PollReport {
    bool poll = false;     // the polling list of every cycle
    bool invalid = false;  // the rectangles of every cycle and the flags the host set
    bool values = false;   // "cycle <n> <address> <p1>.<p2>.<p3>/<type> <value>" per value delivered
    bool requests = false; // "cycle <n> <address> unit <u> <area> <start> <count> <outcome>" per request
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
    // A rectangle of the host window in mimic units (the repaint's units).
    using ToMimic = std::function<CRect(const CRect&)>;

    // mimic is the stored form of what the chain shows, from which parameter views are made anew.
    // toMimic: for a host whose window shows the mimic scrolled or zoomed; window units are mimic units
    // without it.
    PollLoop(CDerOdeect& head, const Mimic& mimic, ValueSource& source, PollReport report, std::ostream& out,
             ToMimic toMimic = {});

    // Runs cycle (from 1) to its end and repaints through repaint; warnings are appended. The area
    // GetInvalidRect gives is where the parameter views stood; a text view that a new value widens is
    // laid out while it is drawn, so the parameter views that grew are repainted once more where they
    // stand now.
    void run(int cycle, const Repaint& repaint, std::vector<std::string>& warnings);

    // The same in two steps: begin() hands the polling list to the source and returns; finish()
    // delivers the answers (waiting for them if the source is not ready()).
    void begin(int cycle);
    bool ready() const { return m_source.ready(); }
    void finish(const Repaint& repaint, std::vector<std::string>& warnings);

    // The controllers flagged now: with an alarm (warning), and not answering (error).
    std::size_t controllersInWarning() const { return m_flags.shownWith(kWarningFlag); }
    std::size_t controllersInError() const { return m_flags.shownWith(kErrorFlag); }

private:
    void deliver(const std::vector<Reading>& readings);
    void report(const std::vector<FlagChange>& changes);

    CDerOdeect& m_head;
    ValueSource& m_source;
    PollReport m_report;
    std::ostream& m_out;
    ToMimic m_toMimic;
    ControllerFlags m_flags;
    int m_cycle = 0;
    std::vector<KIVPARID> m_poll; // the cycle's
};

} // namespace mimic
