#include "CodePage.h"
#include "Csv.h"
#include "Database.h"
#include "FieldCheck.h"
#include "RowCheck.h"
#include "TableAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ri32db {
namespace {

// Opens the CSV file, which must be a regular file; false with the reason in error.
bool OpenCsv(const std::string& path, std::ifstream& in, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error =
            "cannot read " + path + (std::filesystem::exists(path, ec) ? ": not a file" : ": no such file");
        return false;
    }
    in.open(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string HeaderLine(const ri32::Table& table) {
    std::string header;
    for (const ri32::Column& c : table.columns) {
        header += (header.empty() ? "" : ",") + std::string(c.name);
    }
    return header;
}

std::string KeyText(const ri32::Table& table) {
    return HeaderLine(ri32::Table{table.name, table.purpose, table.columns.first(table.keyColumns), 0});
}

bool HeaderMatches(const ri32::Table& table, const CsvRecord& header) {
    if (header.fields.size() != table.columns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (header.fields[i] != table.columns[i].name) {
            return false;
        }
    }
    return true;
}

int Bind(sqlite3_stmt* insert, int index, const FieldValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return sqlite3_bind_int64(insert, index, *number);
    }
    const auto text = std::get<std::string_view>(value);
    return sqlite3_bind_text64(insert, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::size_t LengthLimit(sqlite3* db) {
    return static_cast<std::size_t>(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1));
}

// One import run: the rows go into an open transaction; every problem lands in errors.
class RowImporter {
public:
    RowImporter(const ri32::Table& table, sqlite3* db, sqlite3_stmt* insert, std::string dbPath,
                std::string csvPath, std::unique_ptr<RowRules> rules)
        : m_table(table), m_db(db), m_insert(insert), m_dbPath(std::move(dbPath)),
          m_csvPath(PrintableUtf8(csvPath)), m_lengthLimit(LengthLimit(db)), m_rules(std::move(rules)) {}

    // The most bytes the database takes in one field, and in one row.
    std::size_t lengthLimit() const { return m_lengthLimit; }

    // False when the database failed (a full disk, a read-only file): the import cannot go on.
    bool import(CsvRecord& row, Outcome& outcome) {
        if (row.fields.size() != m_table.columns.size()) {
            report(outcome, row.line,
                   std::to_string(row.fields.size()) + " columns, expected " +
                       std::to_string(m_table.columns.size()) + " (" + HeaderLine(m_table) + ")");
            return true;
        }
        // A text that cannot be stored is the row's cause; its other fields are not looked at.
        bool bad = !storedForm(row, outcome);
        std::vector<FieldCheck> checks;
        for (std::size_t i = 0; i < row.fields.size() && !bad; ++i) {
            checks.push_back(CheckField(m_table.columns[i], row.fields[i], m_lengthLimit));
        }
        for (const FieldCheck& check : checks) {
            if (!check.error.empty()) {
                report(outcome, row.line, check.error);
                bad = true;
            }
        }
        if (!bad) {
            for (const std::string& problem : CheckRow(m_table, row.fields)) {
                report(outcome, row.line, problem);
                bad = true;
            }
        }
        if (!bad && m_rules) {
            std::vector<LineMessage> warnings;
            for (const std::string& problem : m_rules->check(row.fields, row.line, warnings)) {
                report(outcome, row.line, problem);
                bad = true;
            }
            for (const auto& [line, warning] : warnings) {
                outcome.warnings.push_back(m_csvPath + ":" + std::to_string(line) + ": " + warning);
            }
        }
        return bad || insert(checks, row.line, outcome);
    }

    // The problems between rows, once all are read.
    void finish(Outcome& outcome) {
        if (!m_rules) {
            return;
        }
        std::vector<LineMessage> warnings;
        for (const auto& [line, problem] : m_rules->finish(warnings)) {
            report(outcome, line, problem);
        }
        for (const auto& [line, warning] : warnings) {
            outcome.warnings.push_back(m_csvPath + ":" + std::to_string(line) + ": " + warning);
        }
    }

    void report(Outcome& outcome, int line, const std::string& reason) const {
        outcome.errors.push_back(m_csvPath + ":" + std::to_string(line) + ": " + reason);
    }

private:
    // The row's fields made what the database holds: texts of the UTF-8 file in its code page. A text
    // of ASCII alone is the same in both and stays as it is.
    bool storedForm(CsvRecord& row, Outcome& outcome) {
        bool good = true;
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            std::string& field = row.fields[i];
            if (m_table.columns[i].kind != ri32::ColumnKind::Text ||
                std::all_of(field.begin(), field.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                continue;
            }
            Cp1252Conversion converted = Cp1252FromUtf8(field);
            if (!converted.ok()) {
                report(outcome, row.line, std::string(m_table.columns[i].name) + ": " + converted.problem);
                good = false;
            }
            field.swap(converted.text);
        }
        return good;
    }

    bool insert(const std::vector<FieldCheck>& checks, int line, Outcome& outcome) {
        int rc = SQLITE_OK;
        for (std::size_t i = 0; i < checks.size() && rc == SQLITE_OK; ++i) {
            rc = Bind(m_insert, static_cast<int>(i + 1), checks[i].value);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(m_insert);
        }
        bool goOn = true;
        if (rc == SQLITE_DONE) {
            ++outcome.rows;
        } else if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            report(outcome, line, "an earlier row has the same key (" + KeyText(m_table) + ")");
        } else if (rc == SQLITE_TOOBIG) {
            report(outcome, line,
                   "the row is longer than the " + std::to_string(m_lengthLimit) +
                       " bytes the database holds");
        } else {
            outcome.errors.push_back(m_dbPath + ": cannot write: " + sqlite3_errmsg(m_db) +
                                     "; the import stopped at " + m_csvPath + ":" + std::to_string(line));
            goOn = false;
        }
        sqlite3_reset(m_insert);
        sqlite3_clear_bindings(m_insert);
        return goOn;
    }

    const ri32::Table& m_table;
    sqlite3* m_db;
    sqlite3_stmt* m_insert;
    std::string m_dbPath;
    std::string m_csvPath;
    std::size_t m_lengthLimit;
    std::unique_ptr<RowRules> m_rules;
};

// Streams the rows of the CSV into the table, one at a time.
void ImportRows(const ri32::Table& table, sqlite3* db, std::istream& csv, const std::string& dbPath,
                const std::string& csvPath, const RowRulesFor& rules, Outcome& outcome) {
    std::string error;
    StatementHandle insert = Prepare(db, ri32::InsertSql(table), error);
    if (!insert) {
        outcome.errors.push_back("cannot write table " + std::string(table.name) + ": " + error);
        return;
    }
    RowImporter importer(table, db, insert.get(), dbPath, csvPath, rules ? rules(table, dbPath) : nullptr);
    CsvReader reader(csv, importer.lengthLimit());
    CsvRecord record;
    if (!reader.next(record)) {
        if (!reader.error()) {
            importer.report(outcome, 1, "no header row; expected " + HeaderLine(table));
        }
    } else if (!HeaderMatches(table, record)) {
        importer.report(outcome, record.line, "the header row must be " + HeaderLine(table));
        return;
    }
    while (reader.next(record)) {
        if (!importer.import(record, outcome)) {
            return;
        }
    }
    if (csv.bad()) {
        outcome.errors.push_back("cannot read " + PrintableUtf8(csvPath) + " after line " +
                                 std::to_string(record.line));
    } else if (reader.error()) {
        importer.report(outcome, reader.error()->line, reader.error()->reason);
    } else {
        importer.finish(outcome);
    }
}

} // namespace

Outcome ImportTable(const std::string& dbPath, const std::string& tableName, const std::string& csvPath,
                    const RowRulesFor& rules) {
    Outcome outcome;
    std::string error;
    const ri32::Table* table = FindTableOrExplain(tableName, error);
    std::ifstream csv;
    if (table == nullptr || !OpenCsv(csvPath, csv, error)) {
        outcome.errors.push_back(error);
        return outcome;
    }
    DbHandle db = OpenWithTable(dbPath, *table, SQLITE_OPEN_READWRITE, error);
    if (!db) {
        outcome.errors.push_back(error);
        return outcome;
    }
    if (!Exec(db.get(), "BEGIN IMMEDIATE", error) ||
        !Exec(db.get(), ri32::DeleteAllSql(*table).c_str(), error)) {
        outcome.errors.push_back(dbPath + ": " + error);
    } else {
        ImportRows(*table, db.get(), csv, dbPath, csvPath, rules, outcome);
        if (outcome.ok() && !Exec(db.get(), "COMMIT", error)) {
            outcome.errors.push_back(dbPath + ": " + error);
        }
    }
    if (!outcome.ok()) {
        Exec(db.get(), "ROLLBACK", error);
        outcome.rows = 0;
    }
    return outcome;
}

} // namespace ri32db
