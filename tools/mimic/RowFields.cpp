#include "RowFields.h"

#include "Fields.h"

namespace mimic {

const Cell* RowFields::cell(std::string_view column, int* maxLength) const {
    for (std::size_t i = 0; i < m_table.columns.size() && i < m_cells.size(); ++i)
        if (m_table.columns[i].name == column) {
            if (maxLength)
                *maxLength = m_table.columns[i].maxLength;
            return &m_cells[i];
        }
    return nullptr;
}

std::string RowFields::text(std::string_view column) {
    int maxLength = 0;
    const Cell* found = cell(column, &maxLength);
    if (!found)
        return "";
    const std::string& value = found->text;
    if (found->type != Cell::Type::Text)
        problem(column, "not a text");
    else if (value.find('\0') != std::string::npos)
        problem(column, inQuotes(value) + " holds a NUL byte");
    else if (maxLength > 0 && value.size() > static_cast<std::size_t>(maxLength))
        problem(column, "text of " + std::to_string(value.size()) + " characters is longer than the " +
                            std::to_string(maxLength) + " its field holds");
    return value;
}

int RowFields::number(std::string_view column, int low, int high) {
    const Cell* found = cell(column);
    if (!found)
        return low;
    if (found->type != Cell::Type::Integer) {
        problem(column, inQuotes(found->text) + " is not a whole number");
        return low;
    }
    if (found->number < low || found->number > high) {
        problem(column, std::to_string(found->number) + " is outside " + std::to_string(low) + ".." +
                            std::to_string(high));
        return low;
    }
    return static_cast<int>(found->number);
}

std::string RowFields::raw(std::string_view column) const {
    const Cell* found = cell(column);
    return found ? found->text : std::string();
}

void RowFields::problem(std::string_view column, const std::string& reason) {
    m_problems.push_back(std::string(column) + ": " + reason);
}

} // namespace mimic
