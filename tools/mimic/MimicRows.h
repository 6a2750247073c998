// The rules of the rows of the host's tables (MIMIC, PARMVIEW and the views table named by
// g_dbDerOde; layouts in ri32/Schema.cpp, described in tools/ri32db/README.md): what each row must
// hold for the hosts to show it, and what it becomes. The hosts read their mimics with them
// (MimicTables.h), and ri32db applies them to every row it imports, so a table that imports cleanly
// is one the hosts take.
#pragma once

#include "Mimic.h"
#include "RowFields.h"

#include <optional>
#include <string>
#include <vector>

namespace mimic {

// The key columns of a parameter-view or view row; problems land in fields.
ParmViewKey readKey(RowFields& fields);
// The key as the row holds it, for messages.
std::string rawKey(const RowFields& fields);

void readMimicRow(RowFields& fields, Mimic& mimic);
ParmViewSettings readSettings(RowFields& fields, int row);
StoredView readView(RowFields& fields, int row, const ParmViewKey& key);

// The views of a parameter view are numbered 1, 2, 3, ... without gaps. Given the views in key order
// (parameter view, then number), it tells a gap once, at the view after it: "" or the problem
// ("view_no: ...").
class ViewNumbering {
public:
    std::string next(const ParmViewKey& key, int viewNo);

private:
    std::optional<ParmViewKey> m_key;
    int m_last = 0;
    bool m_told = false;
};

// The problems of one row of a host table, each "column: reason"; none for a good row or another
// table.
std::vector<std::string> checkHostRow(const ri32::Table& table, RowFields& fields);

} // namespace mimic
