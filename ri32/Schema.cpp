#include <ri32/Database.h>
#include <ri32/Schema.h>

#include <sqlite3.h>

#include <array>

namespace ri32 {
namespace {

constexpr int kTypeNameMax = kivdes::kTypeNameSize - 1;
static_assert(kTypeNameMax == netcnf::kTypeNameSize - 1, "one type name length in both tables");

constexpr std::array kParamDescriptionColumns{
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"par1", ColumnKind::Byte},
    Column{"par2", ColumnKind::Byte},
    Column{"par3", ColumnKind::Byte},
    Column{"par4", ColumnKind::Byte},
    Column{"description", ColumnKind::Text, kivdes::kDescriptionSize - 1},
    Column{"alt_description", ColumnKind::Text, kivdes::kAltDescriptionSize - 1},
};

constexpr std::array kNetworkColumns{
    Column{"address", ColumnKind::Address},
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
};

constexpr std::array kTextColumns{
    Column{"module", ColumnKind::Text},
    Column{"id", ColumnKind::Id},
    Column{"text", ColumnKind::Text},
};

// The host's own tables: its mimics, and the parameter views and views stored on them (see
// tools/mimic/README.md). Text limits are those of the record fields the host fills from them.
constexpr int kMimicNameMax = 16;

constexpr std::array kMimicColumns{
    Column{"name", ColumnKind::Text, kMimicNameMax},
    Column{"width", ColumnKind::Word},
    Column{"height", ColumnKind::Word},
    Column{"background", ColumnKind::Text},
    Column{"bool_on", ColumnKind::Text},
    Column{"bool_off", ColumnKind::Text},
};

constexpr std::array kParmViewColumns{
    Column{"address", ColumnKind::Address},
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"mimic", ColumnKind::Text, kMimicNameMax},
    Column{"pos_x", ColumnKind::Word},
    Column{"pos_y", ColumnKind::Word},
    Column{"title", ColumnKind::Text},
    Column{"link_ref", ColumnKind::Word},
    Column{"link_mimic", ColumnKind::Text, kMimicNameMax},
    Column{"frame", ColumnKind::Byte},
    Column{"flags", ColumnKind::Text},
};

constexpr std::array kViewColumns{
    Column{"address", ColumnKind::Address},
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"mimic", ColumnKind::Text, kMimicNameMax},
    Column{"pos_x", ColumnKind::Word},
    Column{"pos_y", ColumnKind::Word},
    Column{"view_no", ColumnKind::Byte},
    Column{"par1", ColumnKind::Byte},
    Column{"par2", ColumnKind::Byte},
    Column{"par3", ColumnKind::Byte},
    Column{"par4", ColumnKind::Byte},
    Column{"type", ColumnKind::Byte},
    Column{"offset_x", ColumnKind::Word},
    Column{"offset_y", ColumnKind::Word},
    Column{"kind", ColumnKind::Byte},
    Column{"symbols", ColumnKind::Text},
    Column{"lead", ColumnKind::Text, 32},
    Column{"trail", ColumnKind::Text, 32},
    Column{"font", ColumnKind::Text, 32},
    Column{"font_size", ColumnKind::Word},
    Column{"colour", ColumnKind::Text, 7},
    Column{"picture", ColumnKind::Text, 30},
};

// The hosts' field-bus map: how each controller is reached, and where the parameters and the alarm of
// each controller type lie in its registers (see fieldbus/README.md). Fields that only some rows use
// (tcp or rtu settings, word orders, defaults) are texts that may be empty; fieldbus/Rows.cpp checks
// each row as a whole.
constexpr std::array kDeviceColumns{
    Column{"address", ColumnKind::Address}, Column{"transport", ColumnKind::Text},
    Column{"host", ColumnKind::Text},       Column{"port", ColumnKind::Text},
    Column{"device", ColumnKind::Text},     Column{"baud", ColumnKind::Text},
    Column{"parity", ColumnKind::Text},     Column{"data_bits", ColumnKind::Text},
    Column{"stop_bits", ColumnKind::Text},  Column{"unit", ColumnKind::Byte},
    Column{"timeout_ms", ColumnKind::Text}, Column{"max_block", ColumnKind::Text},
    Column{"max_gap", ColumnKind::Text},
};

constexpr std::array kPointColumns{
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"par1", ColumnKind::Byte},
    Column{"par2", ColumnKind::Byte},
    Column{"par3", ColumnKind::Byte},
    Column{"area", ColumnKind::Text},
    Column{"register", ColumnKind::Word},
    Column{"format", ColumnKind::Text},
    Column{"word_order", ColumnKind::Text},
    Column{"bit_no", ColumnKind::Text},
    Column{"scale", ColumnKind::Text},
    Column{"bias", ColumnKind::Text},
};

constexpr std::array kAlarmColumns{
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"area", ColumnKind::Text},
    Column{"register", ColumnKind::Word},
    Column{"format", ColumnKind::Text},
    Column{"word_order", ColumnKind::Text},
    Column{"mask", ColumnKind::Text},
};

// What a layout save of a mimic replaced, for one revert: per parameter view it moved, a row with
// view_no 0 (where it stood before) and a row per view (the view's offsets before). pos_x, pos_y are
// where the save put the parameter view.
constexpr std::array kPrevLayoutColumns{
    Column{"mimic", ColumnKind::Text, kMimicNameMax},
    Column{"address", ColumnKind::Address},
    Column{"type_name", ColumnKind::Text, kTypeNameMax},
    Column{"pos_x", ColumnKind::Word},
    Column{"pos_y", ColumnKind::Word},
    Column{"view_no", ColumnKind::Byte},
    Column{"was_x", ColumnKind::Word},
    Column{"was_y", ColumnKind::Word},
};

const std::array kTables{
    Table{"KIVDES", "parameter descriptions by controller type and parameter bytes", kParamDescriptionColumns,
          5},
    Table{"NETCNF", "controller type name by controller address", kNetworkColumns, 1},
    Table{"TEXTS", "texts by module name and id", kTextColumns, 2},
    Table{"MIMIC", "the host's mimics: size, background picture, boolean texts", kMimicColumns, 1},
    Table{"PARMVIEW", "the host's parameter-view settings: title, link, frame, flags", kParmViewColumns, 5},
    Table{"DERODE", "the host's stored views, one row per view of a parameter view", kViewColumns, 6},
    Table{"MBDEVICE", "the hosts' field-bus devices: how each controller address is reached", kDeviceColumns,
          1},
    Table{"MBPOINT", "the hosts' field-bus points: the register of each parameter of a controller type",
          kPointColumns, 4},
    Table{"MBALARM", "the hosts' field-bus alarms: the register that reports a controller type's alarm",
          kAlarmColumns, 1},
    Table{"PREVLAYOUT", "the layout a mimic had before its last layout save, for one revert",
          kPrevLayoutColumns, 6},
};

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

std::string ColumnList(std::span<const Column> columns) {
    std::string list;
    for (const Column& c : columns) {
        list += (list.empty() ? "" : ", ") + Quoted(c.name);
    }
    return list;
}

const char* SqlType(ColumnKind kind) {
    return kind == ColumnKind::Byte || kind == ColumnKind::Id || kind == ColumnKind::Word ? "INTEGER"
                                                                                          : "TEXT";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

} // namespace

std::span<const Table> Tables() {
    return kTables;
}

const Table* FindTable(std::string_view name) {
    for (const Table& t : kTables) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

std::string CreateTableSql(const Table& table) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(table.name) + " (";
    for (const Column& c : table.columns) {
        sql += Quoted(c.name) + " " + SqlType(c.kind) + " NOT NULL, ";
    }
    return sql + "PRIMARY KEY (" + ColumnList(table.columns.first(table.keyColumns)) + "))";
}

std::string InsertSql(const Table& table) {
    std::string sql = "INSERT INTO " + Quoted(table.name) + " (" + ColumnList(table.columns) + ") VALUES (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
    }
    return sql + ")";
}

std::string SelectAllSql(const Table& table) {
    return "SELECT " + ColumnList(table.columns) + " FROM " + Quoted(table.name) + " ORDER BY " +
           ColumnList(table.columns.first(table.keyColumns));
}

std::string SelectByKeySql(const Table& table) {
    std::string sql = "SELECT " + ColumnList(table.columns) + " FROM " + Quoted(table.name) + " WHERE ";
    for (std::size_t i = 0; i < table.keyColumns; ++i) {
        sql += (i == 0 ? "" : " AND ") + Quoted(table.columns[i].name) + " = ?" + std::to_string(i + 1);
    }
    return sql;
}

std::string DeleteAllSql(const Table& table) {
    return "DELETE FROM " + Quoted(table.name);
}

void ConfigureConnection(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

bool CreateSchema(sqlite3* db, std::string& error) {
    if (!Exec(db, "BEGIN IMMEDIATE", error)) {
        return false;
    }
    for (const Table& t : kTables) {
        if (!Exec(db, CreateTableSql(t).c_str(), error)) {
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
            error = "cannot create table " + std::string(t.name) + ": " + error;
            return false;
        }
    }
    if (!Exec(db, "COMMIT", error)) {
        std::string ignored;
        Exec(db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

} // namespace ri32
