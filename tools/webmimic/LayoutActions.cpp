/*
 * Runs an operator's save, revert and read-back on the layout session and words the results as
 * JSON. opened must come first for each chain built, since it sets m_built, the layout that
 * messages and read-backs refer to. save and revert return the answer together with a flag that
 * tells the caller to build the chain again.
 */
#include "LayoutActions.h"

#include "JsonText.h"
#include "MimicLayout.h"

#include "CodePage.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace webmimic {

void LayoutActions::opened(const mimic::Mimic& mimic) {
    m_built = mimic::layoutOf(mimic);
    m_session.opened(m_built, m_built);
}

LayoutActions::Done LayoutActions::save(CDerOdeect& head) {
    const layouts::SaveResult saved = m_session.save(head);
    // A save leaves the chain as it stands, so rebuild is false whether it worked or not.
    if (!saved.ok())
        return {problem(saved, false), false};
    for (const std::string& warning : saved.warnings)
        std::cerr << "webmimic: warning: " << warning << "\n";
    return {jsonText(nlohmann::json{{"t", "saved"},
                                    {"message", saved.done},
                                    {"parmViews", saved.parmViews},
                                    {"warnings", saved.warnings}}),
            false};
}

LayoutActions::Done LayoutActions::revert(CDerOdeect& head) {
    // Read before the revert, which may change the answer; the refused case below needs the state
    // from before.
    const bool unsaved = m_session.unsaved(head);
    // Having nothing to do is not an error: the answer is still reverted, with 0 views, and the
    // chain is kept.
    if (!unsaved && !m_session.canRevert())
        return {jsonText(nlohmann::json{
                    {"t", "reverted"},
                    {"message", "nothing to revert: mimic " + ri32db::PrintableFromCp1252(m_built.mimic) +
                                    " has no unsaved changes and no save to go back from"},
                    {"parmViews", 0}}),
                false};
    const layouts::SaveResult reverted = m_session.revert(head);
    if (!reverted.ok()) {
        // Refused with no drags of its own to lose, the chain shows the mimic as it is stored now, so
        // that the operators go on from there.
        const bool rebuild = reverted.refused && !unsaved;
        // With unsaved drags a refusal gives false and the drags stay in the chain; a plain
        // failure also gives false. The flag goes into both the answer and Done, so the page hears
        // what the caller will do.
        return {problem(reverted, rebuild), rebuild};
    }
    return {jsonText(nlohmann::json{
                {"t", "reverted"}, {"message", reverted.done}, {"parmViews", reverted.parmViews}}),
            true};
}

std::string LayoutActions::problem(const layouts::SaveResult& result, bool rebuilt) const {
    nlohmann::json answer{{"t", result.refused ? "refused" : "failed"}, {"error", result.summary()}};
    // Only a refusal can lead to a rebuild, so a failed answer has no such field.
    if (result.refused)
        answer["rebuilt"] = rebuilt;
    return jsonText(answer);
}

nlohmann::json LayoutActions::state(CDerOdeect& head) const {
    return {{"t", "layout"}, {"unsaved", m_session.unsaved(head)}, {"revert", m_session.canRevert()}};
}

std::string LayoutActions::stateJson(CDerOdeect& head) const {
    return jsonText(state(head));
}

std::string LayoutActions::readBackJson(CDerOdeect& head) const {
    const layouts::ReadBack now = layouts::readChainLayout(head, m_built);
    nlohmann::json places = nlohmann::json::array();
    for (const layouts::ParmViewPlace& place : now.layout.parmViews) {
        nlohmann::json views = nlohmann::json::array();
        for (const layouts::ViewOffset& offset : place.views)
            views.push_back({offset.x, offset.y});
        places.push_back({{"address", ri32db::Utf8FromCp1252(place.address)},
                          {"type", ri32db::Utf8FromCp1252(place.typeName)},
                          {"x", place.x},
                          {"y", place.y},
                          {"views", std::move(views)}});
    }
    // Starts from the state message, so a read-back also has its t, unsaved and revert fields.
    nlohmann::json answer = state(head);
    answer["parmViews"] = std::move(places);
    answer["errors"] = now.errors;
    return jsonText(answer);
}

} // namespace webmimic
