// The hosts' rules for the rows of their tables (MIMIC, PARMVIEW and the views table), applied while
// ri32db imports them: a row the hosts would refuse later is refused now, with its line, and so are
// rows that do not fit together: a gap in the numbers of a parameter view's views, an address with two
// type names, more parameters of a controller on a mimic than the library polls, a frame the library
// cannot give. What the hosts only draw otherwise (a symbol that is neither built in nor in the symbol
// directory beside the database, a font the system replaces) is a warning.
#pragma once

#include "Database.h"
#include "MimicRows.h"
#include "ViewAssets.h"

#include <ri32/Schema.h>

#include <span>
#include <string>
#include <vector>

namespace ri32db {

// The rules for imports into the hosts' tables, the field-bus devices' included (none for the other
// tables).
RowRulesFor HostTableRules();

class HostTableChecks : public RowRules {
public:
    HostTableChecks(const ri32::Table& table, const std::string& dbPath);

    std::vector<std::string> check(std::span<const std::string> fields, int line,
                                   std::vector<LineMessage>& warnings) override;
    std::vector<LineMessage> finish(std::vector<LineMessage>& warnings) override;

private:
    // What the checks between rows need of a good row of PARMVIEW or the views table.
    struct Row {
        mimic::ParmViewKey key;
        int viewNo = 0; // views table
        int line = 0;
        bool frame = false;      // PARMVIEW
        bool parameter = false;  // a view that polls its parameter (not a picture view)
        std::string parameterId; // "1.2.0"
    };
    void warn(mimic::RowFields& fields, int line, std::vector<LineMessage>& warnings);
    void checkNumbering(std::vector<LineMessage>& problems) const;
    void checkTypeNames(std::vector<LineMessage>& problems) const;
    void checkParameterCounts(std::vector<LineMessage>& problems) const;
    void checkFrames(std::vector<LineMessage>& problems) const;

    const ri32::Table& m_table;
    bool m_viewTable;
    mimic::ViewAssets m_assets;
    std::vector<Row> m_rows; // in key order once finish() sorted them
};

} // namespace ri32db
