// The field-bus devices' rules between rows (fieldbus::checkDevices), applied while ri32db imports
// MBDEVICE: a serial line set two ways and a unit used twice on one line are refused with their lines,
// as the hosts would leave those devices out. A device whose address NETCNF does not name is a warning
// (NETCNF may be imported after it); the rows' own rules are fieldbus's (RowCheck.h).
#pragma once

#include "Database.h"

#include "FieldMap.h"

#include <map>
#include <string>

namespace ri32db {

class DeviceTableChecks : public RowRules {
public:
    DeviceTableChecks(const ri32::Table& table, std::string dbPath)
        : m_table(table), m_dbPath(std::move(dbPath)) {}

    std::vector<std::string> check(std::span<const std::string> fields, int line,
                                   std::vector<LineMessage>& warnings) override;
    std::vector<LineMessage> finish(std::vector<LineMessage>& warnings) override;

private:
    const ri32::Table& m_table;
    std::string m_dbPath;
    fieldbus::FieldMap m_map;           // the good rows' devices
    std::map<std::string, int> m_lines; // by address
};

} // namespace ri32db
