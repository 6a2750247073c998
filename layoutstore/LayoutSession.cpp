/*
 * Keeps an entry per mimic with its stamp, stored layout and built layout, and judges unsaved work
 * by reading the chain back and comparing it with the stored layout. A host calls reading, then
 * opened, which makes the mimic current; save, revert, unsaved and leaving work on that mimic.
 * Leaving and a successful revert clear m_current, so a mimic must be opened again before the next
 * save. Writing is left to the store, which gets the entry's stamp to detect rows changed in
 * between.
 */
#include "LayoutSession.h"

#include "CodePage.h"

namespace layouts {

namespace {

// A mimic's name (in the database's code page) as messages show it.
std::string shown(const std::string& mimic) {
    return ri32db::PrintableFromCp1252(mimic);
}

std::string parmViewCount(int count) {
    return std::to_string(count) + (count == 1 ? " parameter view" : " parameter views");
}

} // namespace

std::string LayoutSession::reading(const std::string& mimic) {
    Entry& entry = m_entries[mimic];
    // A fresh stamp here would match rows the kept drags were not made on, and the later save
    // would overwrite another writer's changes instead of being refused.
    if (entry.kept)
        return "";
    std::string error;
    const std::optional<Stamp> stamp = m_store.stamp(mimic, error);
    if (!stamp)
        return error;
    entry.stamp = *stamp;
    return "";
}

std::optional<LayoutSession::KeptLayout> LayoutSession::kept(const std::string& mimic) const {
    const auto found = m_entries.find(mimic);
    if (found == m_entries.end() || !found->second.kept)
        return std::nullopt;
    // Both members refer into the map entry; placed is valid only until opened() resets kept.
    return KeptLayout{found->second.stored, *found->second.kept};
}

void LayoutSession::opened(const Layout& stored, const Layout& built) {
    Entry& entry = m_entries[stored.mimic];
    if (!entry.kept)
        entry.stored = stored;
    // Copied before the reset below, since built may refer to the very layout that kept holds.
    entry.built = built;
    entry.kept.reset();
    m_current = stored.mimic;
}

LayoutSession::Entry* LayoutSession::current() {
    const auto found = m_entries.find(m_current);
    return found == m_entries.end() ? nullptr : &found->second;
}

bool LayoutSession::unsaved(CDerOdeect& head) const {
    const auto found = m_entries.find(m_current);
    if (found == m_entries.end())
        return false;
    const ReadBack now = readChainLayout(head, found->second.built);
    // A chain that cannot be read back counts as unsaved.
    return !now.ok() || now.layout != found->second.stored;
}

void LayoutSession::leaving(CDerOdeect& head) {
    Entry* entry = current();
    if (!entry)
        return;
    ReadBack now = readChainLayout(head, entry->built);
    // A layout that cannot be read back whole is kept as far as the chain was built: nothing is lost
    // that a save could have stored.
    if (now.ok() && now.layout != entry->stored)
        entry->kept = std::move(now.layout);
    else if (!now.ok() && entry->built != entry->stored)
        entry->kept = entry->built;
    // With no current mimic, a second call returns early and cannot replace what was kept.
    m_current.clear();
}

std::vector<std::string> LayoutSession::unsavedMimics() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_entries)
        if (entry.kept)
            names.push_back(name);
    return names;
}

LayoutSession::Entry* LayoutSession::current(SaveResult& result) {
    Entry* entry = current();
    if (!entry)
        result.errors.push_back("no mimic is open");
    return entry;
}

SaveResult LayoutSession::save(CDerOdeect& head) {
    SaveResult result;
    Entry* entry = current(result);
    if (!entry)
        return result;
    ReadBack now = readChainLayout(head, entry->built);
    if (!now.ok()) {
        result.errors = std::move(now.errors);
        for (std::string& e : result.errors)
            e += "; nothing was saved";
        return result;
    }
    StoreOutcome written = m_store.save(entry->stored, now.layout, entry->stamp);
    if (!written.ok()) {
        result.errors = std::move(written.errors);
        result.refused = written.refused;
        return result;
    }
    result.warnings = std::move(now.notes);
    result.parmViews = written.parmViews;
    result.done =
        written.parmViews == 0
            ? "nothing to save: the layout of mimic " + shown(m_current) + " is as stored"
            : "saved the places of " + parmViewCount(written.parmViews) + " of mimic " + shown(m_current);
    // After a write the rows carry this save's own changes: with the old stamp the next save would
    // be refused, and with the old stored layout it would count the same moves again.
    entry->stamp = written.stamp;
    entry->stored = now.layout;
    return result;
}

SaveResult LayoutSession::revert(CDerOdeect& head) {
    SaveResult result;
    Entry* entry = current(result);
    if (!entry)
        return result;
    const ReadBack now = readChainLayout(head, entry->built);
    // With drags on the chain only those go and the database is not touched; a call made once the
    // mimic is built again without drags reaches the store's revert.
    if (!now.ok() || now.layout != entry->stored) {
        // The unsaved drags go; the stored layout stays.
        result.parmViews =
            now.ok() ? static_cast<int>(changedParmViews(entry->stored, now.layout).size()) : 0;
        result.done = "dropped the unsaved changes of mimic " + shown(m_current);
        // The chain's drags go with it: nothing is kept when the host empties it.
        m_current.clear();
        return result;
    }
    StoreOutcome written = m_store.revert(m_current, entry->stamp);
    if (!written.ok()) {
        result.errors = std::move(written.errors);
        result.refused = written.refused;
        return result;
    }
    result.parmViews = written.parmViews;
    result.done = "put " + parmViewCount(written.parmViews) + " of mimic " + shown(m_current) +
                  " back where they were before the last save";
    entry->stamp = written.stamp;
    // The entry still holds the layout from before the revert; opened() replaces it, as kept is
    // empty for a current mimic.
    m_current.clear();
    return result;
}

bool LayoutSession::canRevert() const {
    return !m_current.empty() && m_store.canRevert(m_current);
}

} // namespace layouts
