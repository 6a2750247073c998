#include "RowCheck.h"

#include "Rows.h"

#include <string_view>

namespace ri32db {

std::vector<std::string> CheckRow(const ri32::Table& table, std::span<const std::string> fields) {
    std::vector<std::string_view> names;
    for (const ri32::Column& column : table.columns)
        names.push_back(column.name);
    const std::vector<std::string_view> texts(fields.begin(), fields.end());
    return fieldbus::checkRow(table.name, fieldbus::Row(names, texts)).value_or(std::vector<std::string>{});
}

} // namespace ri32db
