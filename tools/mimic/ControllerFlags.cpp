#include "ControllerFlags.h"

#include "ChainBuilder.h"
#include "PollLoop.h"

#include <algorithm>
#include <cstring>

namespace mimic {
namespace {

constexpr unsigned kSelectedFlag = 0x20;

bool contains(const std::vector<std::string>& list, const std::string& address) {
    return std::find(list.begin(), list.end(), address) != list.end();
}

std::string addressOf(const KIVPARID& id) {
    return std::string(id.szSysAdr, strnlen(id.szSysAdr, sizeof id.szSysAdr));
}

std::string whyOf(unsigned from, unsigned to, bool failed) {
    if (to == kErrorFlag)
        return failed ? "does not answer" : "stopped answering";
    if (to == kWarningFlag)
        return from == kErrorFlag ? "answers again and reports an alarm" : "reports an alarm";
    return from == kErrorFlag ? "answers again" : "no longer reports an alarm";
}

} // namespace

void ControllerFlags::update(const std::vector<KIVPARID>& poll, const CycleAnswers& answers) {
    m_pending.clear();
    std::vector<std::string> addresses;
    for (const KIVPARID& id : poll)
        if (std::string address = addressOf(id); !contains(addresses, address))
            addresses.push_back(std::move(address));
    for (const std::string& address : addresses) {
        State& state = m_states[address];
        const bool failed = contains(answers.failed, address);
        const bool silent = contains(answers.notAnswering, address);
        if (failed || silent) {
            // A controller that never answered waits, unless its reads failed outright.
            state.error = failed || state.answered || state.error;
        } else {
            state.answered = true;
            state.error = false;
            state.warning = contains(answers.alarms, address);
        }
        const unsigned wanted = state.error ? kErrorFlag : state.warning ? kWarningFlag : 0;
        if (wanted != state.shown)
            m_pending.push_back({address, wanted, whyOf(state.shown, wanted, failed)});
        state.shown = wanted;
    }
}

std::vector<FlagChange> ControllerFlags::clear(std::vector<std::string>& warnings) {
    std::vector<FlagChange> changes;
    for (const Pending& pending : m_pending)
        if (pending.flags == 0)
            changes.push_back({pending.address, 0, pending.why, remake(pending.address, warnings)});
    return changes;
}

std::vector<FlagChange> ControllerFlags::set() {
    std::vector<FlagChange> changes;
    for (const Pending& pending : m_pending) {
        if (pending.flags == 0)
            continue;
        // The chain's own keys: a drag may have moved parameter views away from their stored places.
        int count = 0;
        for (const APPLKEY& key : parmCoords(m_head))
            if (pending.address == key.szSysAdr && m_head.SetParmCoordFlags(key, pending.flags) == 0)
                ++count;
        changes.push_back({pending.address, pending.flags, pending.why, count});
    }
    return changes;
}

std::size_t ControllerFlags::shownWith(unsigned flag) const {
    return static_cast<std::size_t>(std::count_if(
        m_states.begin(), m_states.end(), [flag](const auto& state) { return state.second.shown == flag; }));
}

int ControllerFlags::remake(const std::string& address, std::vector<std::string>& warnings) {
    int count = 0;
    for (const APPLKEY& key : parmCoords(m_head)) {
        if (address != key.szSysAdr)
            continue;
        const ParmView* stored = storedFor(key);
        if (!stored) {
            warnings.push_back(address + ": the parameter view at " + std::to_string(key.nPosX) + "," +
                               std::to_string(key.nPosY) + " is not in the stored mimic; its flags stay");
            continue;
        }
        const bool selected = (m_head.GetParmCoordFlags(key) & kSelectedFlag) != 0;
        const std::vector<StoredView> views = viewsAsPlaced(*stored);
        if (m_head.DeleteParmCoord(key, nullptr) != 1) {
            warnings.push_back(stored->key.text() + ": the library did not take the parameter view away; its "
                                                    "flags stay");
            continue;
        }
        BuildOutcome built = remakeParmView(m_head, m_mimic, *stored, key, views);
        warnings.insert(warnings.end(), built.errors.begin(), built.errors.end());
        if (selected)
            m_head.SetParmCoordFlags(key,
                                     static_cast<unsigned>(m_head.GetParmCoordFlags(key)) | kSelectedFlag);
        ++count;
    }
    return count;
}

// The stored parameter view at the key's place, or the only one of its controller and type on the
// mimic (it may have been dragged).
const ParmView* ControllerFlags::storedFor(const APPLKEY& key) const {
    const ParmView* only = nullptr;
    int candidates = 0;
    for (const ParmView& parmView : m_mimic.parmViews) {
        const ParmViewKey& stored = parmView.key;
        if (stored.address != key.szSysAdr || stored.typeName != key.szName || stored.mimic != key.szMimic)
            continue;
        if (stored.x == key.nPosX && stored.y == key.nPosY)
            return &parmView;
        only = &parmView;
        ++candidates;
    }
    return candidates == 1 ? only : nullptr;
}

// The stored views with the offsets they have on the chain now, where the library can tell them: it
// reads views back by controller and mimic, so only for a controller's one parameter view on a mimic.
std::vector<StoredView> ControllerFlags::viewsAsPlaced(const ParmView& stored) const {
    std::vector<StoredView> views = stored.views;
    const auto sameOwner = [&stored](const ParmView& other) {
        return other.key.address == stored.key.address && other.key.typeName == stored.key.typeName &&
               other.key.mimic == stored.key.mimic;
    };
    if (std::count_if(m_mimic.parmViews.begin(), m_mimic.parmViews.end(), sameOwner) != 1)
        return views;
    for (StoredView& view : views) {
        DERODEECT probe = view.obj;
        if (m_head.GetViewParameters(probe, stored.key.address.c_str()) == view.obj.byViewNo) {
            view.obj.nPosX = probe.nPosX;
            view.obj.nPosY = probe.nPosY;
        }
    }
    return views;
}

} // namespace mimic
