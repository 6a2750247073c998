/*
 * Builds the field-bus map by reading four database tables in turn and then checking the devices
 * against each other. Row readers turn each row into a value, problems or both; the values go into
 * the map's containers, the problems into its message list. A bad row costs only itself, but a
 * table that cannot be read costs the whole map. The cross-device check runs last, since it needs
 * the controller types and the full set of devices.
 */
#include "FieldMap.h"

#include "Rows.h"

#include "TableAccess.h"

#include <ri32/Schema.h>

#include <functional>

namespace fieldbus {
namespace {

constexpr char kNetworkTable[] = "NETCNF";

std::string label(std::string_view table, int row, const std::string& key) {
    return std::string(table) + " row " + std::to_string(row) + " (" + key + ")";
}

// Runs fn(rowNumber, row) for every row of the table in key order; false with the reason in errors
// when the table cannot be read.
bool forEachRow(const std::filesystem::path& database, std::string_view tableName,
                std::vector<std::string>& errors, const std::function<void(int, const Row&)>& fn) {
    const ri32::Table* table = ri32::FindTable(tableName);
    std::string error;
    // A failed step leaves a null handle and its reason in error, so the single test of select
    // below covers an unknown table, a failed open and a failed prepare. The statement is declared
    // after the database and is therefore finalized before it closes.
    ri32db::DbHandle db =
        table ? ri32db::OpenWithTable(database.string(), *table, SQLITE_OPEN_READONLY, error) : nullptr;
    ri32db::StatementHandle select =
        db ? ri32db::Prepare(db.get(), ri32::SelectAllSql(*table), error) : nullptr;
    if (!select) {
        errors.push_back(table ? error : "the schema has no table " + std::string(tableName));
        return false;
    }
    std::vector<std::string_view> names;
    for (const ri32::Column& column : table->columns)
        names.push_back(column.name);
    int step = SQLITE_OK;
    for (int number = 1; (step = sqlite3_step(select.get())) == SQLITE_ROW; ++number) {
        std::vector<std::string_view> fields;
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            // SQLite keeps this text only until the next step, and the fields are views of it, so
            // fn must copy what it wants to keep. The byte count is asked for after the text
            // because fetching the text may convert the value. NULL becomes an empty field.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), i));
            fields.emplace_back(text ? text : "",
                                text ? std::size_t(sqlite3_column_bytes(select.get(), i)) : 0);
        }
        fn(number, Row(names, fields));
    }
    // The loop also ends on an error, and only SQLITE_DONE means that the rows were read to the
    // end. Rows already handed to fn are not taken back; the caller has to drop them.
    if (step != SQLITE_DONE) {
        errors.push_back(database.string() + ": " + sqlite3_errmsg(db.get()));
        return false;
    }
    return true;
}

// Adds one message per problem, each naming the row and what follows from it; an empty list adds
// nothing.
void report(FieldMap& map, const std::string& where, const std::vector<std::string>& problems,
            const char* consequence) {
    for (const std::string& problem : problems)
        map.problems.push_back(where + ": " + problem + "; " + consequence);
}

} // namespace

// Walks the devices in address order, so on a conflict the lowest address keeps the line or unit
// and the later one is erased. If 001:002 and 001:005 both claim unit 3 on one line, 001:002
// stays.
void checkDevices(FieldMap& map, const std::map<std::string, int>& rows) {
    std::map<std::string, std::string> lineOwner; // serial device path -> address setting it
    std::map<std::string, std::string> unitOwner; // line and unit -> address
    for (auto it = map.devices.begin(); it != map.devices.end();) {
        const Device& device = it->second;
        // A copy, since the message is written from it after the checks. An address missing from
        // rows is reported as row 0.
        const std::string where =
            label(kDeviceTable, rows.count(device.address) ? rows.at(device.address) : 0, device.address);
        std::string problem;
        if (!map.typeNames.count(device.address)) {
            problem = "no NETCNF row gives this address a controller type";
        } else if (device.transport == Transport::Rtu) {
            // emplace inserts only when the serial device has no owner yet; otherwise owner is the
            // earlier device, whose settings this one must match exactly.
            auto [owner, first] = lineOwner.emplace(device.serial.device, device.address);
            if (!first && map.devices.at(owner->second).serial != device.serial)
                problem = "the serial line " + device.serial.device + " is set as " +
                          lineName(map.devices.at(owner->second)) + " by " + owner->second;
        }
        const std::string unitKey = lineName(device) + " unit " + std::to_string(device.unit);
        // A device that has already failed does not claim its unit, so it cannot push out a later
        // device that is in order.
        if (problem.empty()) {
            auto [owner, first] = unitOwner.emplace(unitKey, device.address);
            if (!first)
                problem = "unit " + std::to_string(device.unit) + " on " + lineName(device) + " is " +
                          owner->second + "'s";
        }
        if (problem.empty()) {
            ++it;
            continue;
        }
        map.problems.push_back(where + ": " + problem + "; the controller is not polled");
        // erase gives the next iterator and ends the life of device, so the message has to be
        // built before it.
        it = map.devices.erase(it);
    }
}

FieldMapRead readFieldMap(const std::filesystem::path& database) {
    FieldMapRead read;
    FieldMap map;
    std::map<std::string, int> deviceRows;
    // The && chain stops at the first table that cannot be read, so errors then holds that table's
    // reason and the later tables are not opened.
    const bool ok =
        forEachRow(database, kNetworkTable, read.errors,
                   [&](int, const Row& row) { map.typeNames.emplace(row["address"], row["type_name"]); }) &&
        forEachRow(database, kDeviceTable, read.errors,
                   [&](int number, const Row& row) {
                       RowRead<Device> device = readDeviceRow(row);
                       const std::string address(row["address"]);
                       report(map, label(kDeviceTable, number, address), device.problems,
                              "the controller is not polled");
                       if (device.value) {
                           // Remembered so that checkDevices can name the row later, when only the
                           // map is left to go by.
                           deviceRows[address] = number;
                           map.devices.emplace(address, std::move(*device.value));
                       }
                   }) &&
        forEachRow(
            database, kPointTable, read.errors,
            [&](int number, const Row& row) {
                RowRead<PointRow> point = readPointRow(row);
                // Used for the messages only; the map's key is made from the parsed values.
                const std::string key = std::string(row["type_name"]) + " " + std::string(row["par1"]) + "." +
                                        std::string(row["par2"]) + "." + std::string(row["par3"]);
                report(map, label(kPointTable, number, key), point.problems, "the parameter is not polled");
                if (point.value)
                    map.points.emplace(ParameterKey{point.value->typeName, point.value->parameter},
                                       point.value->point);
            }) &&
        forEachRow(database, kAlarmTable, read.errors, [&](int number, const Row& row) {
            RowRead<AlarmRow> alarm = readAlarmRow(row);
            report(map, label(kAlarmTable, number, std::string(row["type_name"])), alarm.problems,
                   "the alarm is not read");
            if (alarm.value)
                map.alarms.emplace(alarm.value->typeName, alarm.value->alarm);
        });
    // A partly filled map is dropped here: read.map stays empty and read.errors tells why.
    if (!ok)
        return read;
    checkDevices(map, deviceRows);
    read.map = std::move(map);
    return read;
}

} // namespace fieldbus
