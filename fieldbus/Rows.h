// The rows of the field-bus tables of the plant database (MBDEVICE, MBPOINT, MBALARM; columns in
// ri32/Schema.cpp, described in fieldbus/README.md), checked and turned into what the poller uses.
// ri32db refuses a bad row at import with these checks, and the hosts check again when they read the
// tables, so that a database written by other means cannot give them a wrong map.
#pragma once

#include "Model.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fieldbus {

inline constexpr char kDeviceTable[] = "MBDEVICE";
inline constexpr char kPointTable[] = "MBPOINT";
inline constexpr char kAlarmTable[] = "MBALARM";

// One row of a table as texts, by column name.
class Row {
public:
    Row(std::span<const std::string_view> names, std::span<const std::string_view> fields)
        : m_names(names), m_fields(fields) {}
    // The field of the column; empty when the row has no such column.
    std::string_view operator[](std::string_view column) const;

private:
    std::span<const std::string_view> m_names;
    std::span<const std::string_view> m_fields;
};

// A row read: the value when the row is good, else every problem as "column: reason".
template <class T> struct RowRead {
    std::optional<T> value;
    std::vector<std::string> problems;
};

RowRead<Device> readDeviceRow(const Row& row);

// The parameter of a controller type: its type name and identification bytes, and its point.
struct PointRow {
    std::string typeName;
    std::array<std::uint8_t, 3> parameter{};
    Point point;
};
RowRead<PointRow> readPointRow(const Row& row);

struct AlarmRow {
    std::string typeName;
    AlarmPoint alarm;
};
RowRead<AlarmRow> readAlarmRow(const Row& row);

// The problems of a row of one of the three tables, or nothing when the table is none of them.
std::optional<std::vector<std::string>> checkRow(std::string_view table, const Row& row);

} // namespace fieldbus
