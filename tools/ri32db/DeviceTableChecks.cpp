/*
 * Checks imported device rows against each other and against the controller addresses in the
 * database's NETCNF table. check() parses one row and files its device and its line under the
 * device's address; finish() uses both collections, so it must come after the last row. It lets
 * fieldbus::checkDevices find the conflicts and turns the resulting texts back into messages tied
 * to CSV lines.
 */
#include "DeviceTableChecks.h"

#include "CodePage.h"
#include "Rows.h"
#include "TableAccess.h"

#include <ri32/Schema.h>

#include <set>
#include <string_view>

namespace ri32db {
namespace {

// The controller addresses NETCNF holds in the database now.
std::set<std::string> networkAddresses(const std::string& dbPath) {
    std::set<std::string> addresses;
    const ri32::Table* network = ri32::FindTable("NETCNF");
    std::string error;
    // Each step runs only if the one before succeeded. A failure leaves the set empty and its
    // error text unused, and finish() then gives no NETCNF warnings.
    DbHandle db = network ? OpenWithTable(dbPath, *network, SQLITE_OPEN_READONLY, error) : nullptr;
    StatementHandle select = db ? Prepare(db.get(), ri32::SelectAllSql(*network), error) : nullptr;
    // The first selected column is taken as the address; NULLs are skipped.
    while (select && sqlite3_step(select.get()) == SQLITE_ROW)
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0)))
            addresses.insert(text);
    return addresses;
}

} // namespace

std::vector<std::string> DeviceTableChecks::check(std::span<const std::string> fields, int line,
                                                  std::vector<LineMessage>& /*warnings*/) {
    std::vector<std::string_view> names;
    for (const ri32::Column& column : m_table.columns)
        names.push_back(column.name);
    const std::vector<std::string_view> texts(fields.begin(), fields.end());
    fieldbus::RowRead<fieldbus::Device> device = fieldbus::readDeviceRow(fieldbus::Row(names, texts));
    // A row that does not parse yields no device and takes no part in the checks between rows.
    if (device.value) {
        // The line is stored first, while the address can still be read: the next statement moves
        // the device away.
        m_lines[device.value->address] = line;
        m_map.devices.emplace(device.value->address, std::move(*device.value));
    }
    return {}; // the row's own problems are fieldbus's row checks'
}

std::vector<LineMessage> DeviceTableChecks::finish(std::vector<LineMessage>& warnings) {
    const std::set<std::string> network = networkAddresses(m_dbPath);
    // A copy, because the placeholder type names below are added to it and must not end up in
    // m_map.
    fieldbus::FieldMap map = m_map;
    for (const auto& [address, device] : map.devices) {
        map.typeNames.emplace(address, ""); // the rules between devices only; NETCNF is told below
        // An empty set is no evidence against an address, so it silences the warning instead of
        // raising it for every device.
        if (!network.empty() && !network.count(address))
            warnings.emplace_back(m_lines[address],
                                  "address: no NETCNF row gives " + PrintableFromCp1252(address) +
                                      " a controller type: the hosts do not poll it until one does");
    }
    // The problems name their rows by the numbers given, which are the lines here.
    fieldbus::checkDevices(map, m_lines);
    std::vector<LineMessage> problems;
    for (const std::string& problem : map.problems) {
        const std::size_t row = problem.find(" row ");
        const std::size_t end = problem.find("): ");
        if (row == std::string::npos || end == std::string::npos)
            continue;
        problems.emplace_back(std::stoi(problem.substr(row + 5)), PrintableUtf8(problem.substr(end + 3)));
    }
    return problems;
}

} // namespace ri32db
