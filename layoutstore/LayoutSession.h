// The layout work of one host on one plant database, the calls a host makes around the mimics it
// shows: the stamp of a mimic's rows before it reads them, the layout it built the chain from, the
// chain's drags kept while it shows other mimics, and one call each to save and to revert.
//
//   LayoutSession layouts(database);
//   layouts.reading(name);                  // before the mimic's rows are read
//   ... read the rows; if (auto kept = layouts.kept(name)) apply kept->placed before building ...
//   layouts.opened(stored, built);          // the layout of the rows, and the one the chain got
//   ... the user drags; layouts.unsaved(head) says whether the chain differs from the rows ...
//   layouts.leaving(head);                  // before the chain is emptied for another mimic
//   SaveResult saved = layouts.save(head);  // or layouts.revert()
#pragma once

#include "ChainLayout.h"
#include "Layout.h"
#include "LayoutStore.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CDerOdeect;

namespace layouts {

struct SaveResult {
    std::vector<std::string> errors;   // why nothing was written
    bool refused = false;              // someone else changed the mimic's rows since they were read
    std::vector<std::string> warnings; // written, but not all of the chain's layout could be read back
    int parmViews = 0;                 // parameter views whose place was written or dropped
    std::string done;                  // what was done, for a status line or a log
    bool ok() const { return errors.empty(); }
    // What was done, or the first reason it was not.
    const std::string& summary() const { return ok() ? done : errors.front(); }
};

class LayoutSession {
public:
    explicit LayoutSession(std::filesystem::path database) : m_store(std::move(database)) {}
    const LayoutStore& store() const { return m_store; }

    // Before the host reads the rows of mimic: their stamp, kept for the save. A mimic with unsaved
    // drags keeps the stamp of the rows the drags were made on. "" or why the stamp cannot be taken.
    std::string reading(const std::string& mimic);
    // Drags kept of a mimic the chain no longer shows: where its parameter views stood in the rows the
    // drags were made on, and where the drags put them. The host builds the mimic with them applied.
    struct KeptLayout {
        const Layout& stored;
        const Layout& placed;
    };
    std::optional<KeptLayout> kept(const std::string& mimic) const;
    // The host built the chain for stored (the layout its rows hold) from built (stored, or with the
    // kept drags applied); from now on the session works on this mimic.
    void opened(const Layout& stored, const Layout& built);

    const std::string& mimic() const { return m_current; }
    // Whether the chain's layout differs from the rows.
    bool unsaved(CDerOdeect& head) const;
    // Keeps the chain's drags (when it has any) before the host empties the chain for another mimic.
    void leaving(CDerOdeect& head);
    // Mimics with kept drags that were not saved.
    std::vector<std::string> unsavedMimics() const;

    // Reads the chain's layout back and writes it to the database in one transaction.
    SaveResult save(CDerOdeect& head);
    // Drops the chain's drags that were not saved; when there are none, brings back the layout the
    // mimic had before its last save. Either way the host then reads and builds the mimic again (the
    // session keeps nothing of the chain it had).
    SaveResult revert(CDerOdeect& head);
    bool canRevert() const;

private:
    struct Entry {
        Stamp stamp;
        Layout stored;              // as the rows were read
        Layout built;               // what the chain was built from
        std::optional<Layout> kept; // unsaved drags, while the chain shows another mimic
    };
    Entry* current();
    // The current entry, or null with the reason in result.
    Entry* current(SaveResult& result);

    LayoutStore m_store;
    std::map<std::string, Entry> m_entries;
    std::string m_current;
};

} // namespace layouts
