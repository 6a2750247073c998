// The hosts' rules for the rows of their tables (MIMIC, PARMVIEW and the views table), applied while
// ri32db imports them: a row the hosts would refuse later is refused now, with its line, and so is a
// gap in the numbers of a parameter view's views. What the hosts only draw otherwise (a symbol that is
// neither built in nor in the symbol directory beside the database, a font the system replaces) is a
// warning.
#pragma once

#include "Database.h"
#include "MimicRows.h"
#include "ViewAssets.h"

#include <ri32/Schema.h>

#include <span>
#include <string>
#include <vector>

namespace ri32db {

// The rules for imports into the hosts' tables (none for the other tables).
RowRulesFor HostTableRules();

class HostTableChecks : public RowRules {
public:
    HostTableChecks(const ri32::Table& table, const std::string& dbPath);

    std::vector<std::string> check(std::span<const std::string> fields, int line,
                                   std::vector<LineMessage>& warnings) override;
    std::vector<LineMessage> finish() override;

private:
    struct Numbered {
        mimic::ParmViewKey key;
        int viewNo;
        int line;
    };
    void warn(mimic::RowFields& fields, int line, std::vector<LineMessage>& warnings);

    const ri32::Table& m_table;
    bool m_viewTable;
    mimic::ViewAssets m_assets;
    std::vector<Numbered> m_numbers;
};

} // namespace ri32db
