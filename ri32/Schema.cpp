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

const std::array kTables{
    Table{"KIVDES", "parameter descriptions by controller type and parameter bytes", kParamDescriptionColumns,
          5},
    Table{"NETCNF", "controller type name by controller address", kNetworkColumns, 1},
    Table{"TEXTS", "texts by module name and id", kTextColumns, 2},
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
    return kind == ColumnKind::Byte || kind == ColumnKind::Id ? "INTEGER" : "TEXT";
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
