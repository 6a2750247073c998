// The cells of one row of a host table (MIMIC, PARMVIEW, the views table), by column name, with the
// checks of their types and lengths: a cell of the wrong type or beyond its column's limits adds
// "column: reason" to the row's problems. The hosts fill it from the database, ri32db from a row of
// CSV it imports, so both apply the same rules (MimicRows.h).
#pragma once

#include <ri32/Schema.h>

#include <string>
#include <string_view>
#include <vector>

namespace mimic {

struct Cell {
    enum class Type { Text, Integer, Other };
    Type type = Type::Other;
    std::string text;     // the cell as text (for an integer, its digits)
    long long number = 0; // integers
};

class RowFields {
public:
    RowFields(const ri32::Table& table, std::vector<Cell> cells)
        : m_table(table), m_cells(std::move(cells)) {}

    std::string text(std::string_view column);
    // A whole number in low..high, else low with a problem.
    int number(std::string_view column, int low, int high);
    // The cell as text, for messages; empty for a missing column.
    std::string raw(std::string_view column) const;

    void problem(std::string_view column, const std::string& reason);
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    const Cell* cell(std::string_view column, int* maxLength = nullptr) const;

    const ri32::Table& m_table;
    std::vector<Cell> m_cells;
    std::vector<std::string> m_problems;
};

} // namespace mimic
