// The layouts of the plant database's mimics: a save writes where the parameter views of a mimic and
// their views stand (PARMVIEW and the views table), in one transaction, and keeps what it replaced in
// PREVLAYOUT so that one revert brings that back. Both are refused when the mimic's rows changed
// since the host read them (another host or program wrote them): nothing is written then.
#pragma once

#include "Layout.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace layouts {

// What a mimic's rows (MIMIC, PARMVIEW and the views table) held when they were read.
struct Stamp {
    std::uint64_t digest = 0;
    bool operator==(const Stamp&) const = default;
};

struct StoreOutcome {
    std::vector<std::string> errors; // why nothing was written
    bool refused = false;            // the mimic's rows were changed since they were read
    int parmViews = 0;               // parameter views whose place was written
    Stamp stamp;                     // the mimic's rows afterwards (when nothing was refused)
    bool ok() const { return errors.empty(); }
};

class LayoutStore {
public:
    explicit LayoutStore(std::filesystem::path database) : m_database(std::move(database)) {}
    const std::filesystem::path& database() const { return m_database; }

    // The stamp of the mimic's rows as they are now; nothing with the reason in error.
    std::optional<Stamp> stamp(const std::string& mimic, std::string& error) const;

    // Writes the places of after's parameter views that differ from before, the layout as the rows
    // held it when loaded was taken (both of one mimic, parameter view by parameter view in the same
    // order). What they replace is kept for revert, instead of what an earlier save kept.
    StoreOutcome save(const Layout& before, const Layout& after, const Stamp& loaded) const;

    // Brings back the layout the mimic had before its last save, once.
    StoreOutcome revert(const std::string& mimic, const Stamp& loaded) const;

    // Whether the mimic has a save to revert; false also when the database cannot be read.
    bool canRevert(const std::string& mimic) const;

private:
    std::filesystem::path m_database;
};

} // namespace layouts
