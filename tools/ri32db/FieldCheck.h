// Checks one CSV field against the column it goes into and turns it into the value to store.
#pragma once

#include <ri32/Schema.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ri32db {

using FieldValue = std::variant<std::string_view, std::int64_t>;

struct FieldCheck {
    FieldValue value;
    std::string error; // empty when the field fits the column
};

// lengthLimit: the most bytes the database takes in one field; a longer field of any kind is refused
// before anything else is looked at.
FieldCheck CheckField(const ri32::Column& column, std::string_view field,
                      std::size_t lengthLimit = std::string_view::npos);

} // namespace ri32db
