// An operator's layout save and revert in a mimic's worker, on the worker's layout session
// (layoutstore/): the answer for the page or script that asked, whether the chain is to be built anew
// from the database, the state every viewer sees (unsaved changes, a save to revert) and the layout as
// the library reads it back. Answers are JSON, "t" one of
//   saved     {"t":"saved","message":M,"parmViews":N,"warnings":[...]}
//   reverted  {"t":"reverted","message":M,"parmViews":N}
//   refused   {"t":"refused","error":E,"rebuilt":B}  someone else changed the mimic's rows since they
//             were read; nothing was written (rebuilt: the mimic is shown as stored now)
//   failed    {"t":"failed","error":E}               nothing was written
#pragma once

#include "LayoutSession.h"
#include "Mimic.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

class CDerOdeect;

namespace webmimic {

class LayoutActions {
public:
    explicit LayoutActions(std::filesystem::path database) : m_session(std::move(database)) {}

    // Before the mimic's rows are read: "" or why their stamp cannot be taken.
    std::string reading(const std::string& mimic) { return m_session.reading(mimic); }
    // The chain was built from mimic, as its rows hold it.
    void opened(const mimic::Mimic& mimic);

    struct Done {
        std::string answer;
        bool rebuild = false; // the chain is to be built again from the database
    };
    Done save(CDerOdeect& head);
    // Drops the unsaved drags, or brings back the layout before the last save; the chain is built
    // anew after either.
    Done revert(CDerOdeect& head);

    // {"t":"layout","unsaved":B,"revert":B}: whether the chain differs from the rows, and whether a
    // revert has something to do.
    std::string stateJson(CDerOdeect& head) const;
    // The state with the layout as the library reads it back: "parmViews" in the order of the rows,
    // each {"address","type","x","y","views":[[X,Y],...]}, and "errors" (why it cannot be stored).
    std::string readBackJson(CDerOdeect& head) const;

private:
    nlohmann::json state(CDerOdeect& head) const;
    // The answer to a save or revert the session refused or that failed (the server logs it).
    std::string problem(const layouts::SaveResult& result, bool rebuilt) const;

    layouts::LayoutSession m_session;
    layouts::Layout m_built;
};

} // namespace webmimic
