// Checks of a row as a whole, beyond what each field's column allows: a row of the field-bus tables
// whose fields do not fit together (a tcp device with a baud rate, a float in a coil) is refused at
// import like a bad field.
#pragma once

#include <ri32/Schema.h>

#include <span>
#include <string>
#include <vector>

namespace ri32db {

// The problems of a row of table whose fields each fit their columns, as "column: reason"; none for
// a good row or a table without such rules.
std::vector<std::string> CheckRow(const ri32::Table& table, std::span<const std::string> fields);

} // namespace ri32db
