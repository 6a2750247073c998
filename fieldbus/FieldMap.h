// The field-bus map of a plant database: the devices of MBDEVICE with their controller types from
// NETCNF, the points of MBPOINT and the alarms of MBALARM. A bad row, a device without a controller
// type, or a device that would share a unit on a line with another, is left out with a message naming
// its row; every other device is still polled.
#pragma once

#include "Model.h"

#include <array>
#include <compare>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fieldbus {

struct ParameterKey {
    std::string typeName;
    std::array<std::uint8_t, 3> parameter{};
    auto operator<=>(const ParameterKey&) const = default;
};

struct FieldMap {
    std::map<std::string, Device> devices;        // by controller address
    std::map<std::string, std::string> typeNames; // NETCNF: controller type by address
    std::map<ParameterKey, Point> points;
    std::map<std::string, AlarmPoint> alarms; // by controller type
    // The device rows left out, with their reasons ("MBDEVICE row 3 (001:009): ...").
    std::vector<std::string> problems;
};

struct FieldMapRead {
    std::optional<FieldMap> map;
    std::vector<std::string> errors; // why there is no map: a table that cannot be read
};

FieldMapRead readFieldMap(const std::filesystem::path& database);

// The devices' cross-row rules, for a map made in memory as for one read: a device without a
// controller type, a serial line set two ways, a unit used twice on one line. What breaks a rule is
// left out and described in problems, by the row numbers rows gives (key order from 1).
void checkDevices(FieldMap& map, const std::map<std::string, int>& rows);

} // namespace fieldbus
