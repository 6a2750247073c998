// The warning and error flags a host keeps on the parameter views of each controller, from the answers
// of every poll cycle: the error flag while a controller's reads fail (or once it stopped answering
// after it had answered), the warning flag while it reports an alarm; both cleared when that is over.
// An error hides a warning: a controller that does not answer shows the error symbol. The library
// keeps a warning or an error once set, so clearing one makes the controller's parameter views anew
// from the stored mimic, at their places on the chain, with their selection.
#pragma once

#include "Mimic.h"
#include "Simulation.h"

#include <DerOde.h>

#include <map>
#include <string>
#include <vector>

namespace mimic {

struct FlagChange {
    std::string address;
    unsigned flags = 0; // the warning or error flag set, or 0: cleared
    std::string why;    // "reports an alarm", "answers again", ...
    int parmViews = 0;  // the parameter views it reached
};

class ControllerFlags {
public:
    ControllerFlags(CDerOdeect& head, const Mimic& mimic) : m_head(head), m_mimic(mimic) {}

    // Takes the answers of a cycle to the poll and works out the flags they call for.
    void update(const std::vector<KIVPARID>& poll, const CycleAnswers& answers);
    // The controllers whose flags go: their parameter views made anew (before the cycle's values are
    // delivered, so that these reach the new views); problems are appended to warnings.
    std::vector<FlagChange> clear(std::vector<std::string>& warnings);
    // The controllers whose flags are set (after the values are delivered).
    std::vector<FlagChange> set();
    // How many controllers' parameter views carry the flag now.
    std::size_t shownWith(unsigned flag) const;

private:
    struct State {
        bool answered = false; // has answered in some cycle
        bool warning = false;  // reports an alarm, as far as known
        bool error = false;
        unsigned shown = 0; // the flag the parameter views carry: 0, warning or error
    };
    struct Pending {
        std::string address;
        unsigned flags = 0;
        std::string why;
    };

    int remake(const std::string& address, std::vector<std::string>& warnings);
    const ParmView* storedFor(const APPLKEY& key) const;
    std::vector<StoredView> viewsAsPlaced(const ParmView& stored) const;

    CDerOdeect& m_head;
    const Mimic& m_mimic;
    std::map<std::string, State> m_states;
    std::vector<Pending> m_pending;
};

} // namespace mimic
