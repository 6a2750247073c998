// The hosts' rules for the rows of their tables (MIMIC, PARMVIEW and the views table), applied while
// ri32db imports them: a row the hosts would refuse later is refused now, with its line, and so is a
// gap in the numbers of a parameter view's views. What the hosts only draw otherwise (a symbol that is
// neither built in nor in the symbol directory beside the database, a font the system replaces) is a
// warning.
#pragma once

#include "MimicRows.h"
#include "ViewAssets.h"

#include <ri32/Schema.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ri32db {

// A message for a line of the CSV file.
using LineMessage = std::pair<int, std::string>;

class HostTableChecks {
public:
    HostTableChecks(const ri32::Table& table, const std::string& dbPath);

    // The problems of a row whose fields each fit their columns (texts in the database's code page),
    // as "column: reason"; its warnings are appended.
    std::vector<std::string> check(std::span<const std::string> fields, int line,
                                   std::vector<LineMessage>& warnings);
    // After the last row: the problems between rows.
    std::vector<LineMessage> finish();

private:
    struct Numbered {
        mimic::ParmViewKey key;
        int viewNo;
        int line;
    };
    void warn(mimic::RowFields& fields, int line, std::vector<LineMessage>& warnings);

    const ri32::Table& m_table;
    bool m_hostTable;
    bool m_viewTable;
    mimic::ViewAssets m_assets;
    std::vector<Numbered> m_numbers;
};

} // namespace ri32db
