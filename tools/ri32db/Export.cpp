#include "CodePage.h"
#include "Csv.h"
#include "Database.h"
#include "ExportTarget.h"
#include "FileOutput.h"
#include "TableAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace ri32db {
namespace {

std::vector<std::string> HeaderFields(const ri32::Table& table) {
    std::vector<std::string> fields;
    for (const ri32::Column& c : table.columns) {
        fields.emplace_back(c.name);
    }
    return fields;
}

// The cells of a row as CSV fields: texts, which the database holds in its code page, in UTF-8.
std::vector<std::string> RowFields(sqlite3_stmt* row, const ri32::Table& table) {
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const int column = static_cast<int>(i);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const std::string_view cell =
            text != nullptr
                ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string_view();
        fields.push_back(table.columns[i].kind == ri32::ColumnKind::Text ? Utf8FromCp1252(cell)
                                                                         : std::string(cell));
    }
    return fields;
}

// A table's rows in key order, opened before anything is written anywhere.
struct TableRows {
    const ri32::Table* table = nullptr;
    DbHandle db;
    StatementHandle select;
};

std::optional<TableRows> OpenRows(const std::string& dbPath, const std::string& tableName,
                                  std::string& error) {
    TableRows rows;
    rows.table = FindTableOrExplain(tableName, error);
    if (rows.table != nullptr) {
        rows.db = OpenWithTable(dbPath, *rows.table, SQLITE_OPEN_READONLY, error);
    }
    if (rows.db) {
        rows.select = Prepare(rows.db.get(), ri32::SelectAllSql(*rows.table), error);
    }
    if (!rows.select) {
        return std::nullopt;
    }
    return rows;
}

// Writes the header and the rows until the last or until out fails; reports database errors only.
Outcome WriteRows(TableRows& rows, const std::string& dbPath, std::ostream& out) {
    Outcome outcome;
    out << CsvLine(HeaderFields(*rows.table));
    int step = SQLITE_OK;
    while (out && (step = sqlite3_step(rows.select.get())) == SQLITE_ROW) {
        out << CsvLine(RowFields(rows.select.get(), *rows.table));
        ++outcome.rows;
    }
    if (out && step != SQLITE_DONE) {
        outcome.errors.push_back(dbPath + ": " + sqlite3_errmsg(rows.db.get()));
    }
    return outcome;
}

// Writes the rows into output and closes it; a failed write or close is the outcome's error.
Outcome WriteRowsAndClose(TableRows& rows, const std::string& dbPath, FileOutput& output, bool sync) {
    Outcome outcome = WriteRows(rows, dbPath, output.stream());
    std::string error;
    if (!output.close(sync, error)) {
        outcome.errors.push_back(error);
    }
    return outcome;
}

Outcome Failed(std::string error) {
    Outcome outcome;
    outcome.errors.push_back(std::move(error));
    return outcome;
}

// Writes into a FIFO or a character device, which stays what it is.
Outcome WriteInto(TableRows& rows, const std::string& dbPath, const ExportTarget& target) {
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return Failed("cannot write " + target.path + ": " + std::strerror(errno));
    }
    FileOutput output(fd, target.path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        return Failed("cannot write " + target.path + ": it was replaced while the export began");
    }
    return WriteRowsAndClose(rows, dbPath, output, false);
}

// Writes FILE.part beside the regular file (or where it would be) and renames it over the file when
// complete, keeping the file's permission bits. A FILE.part left over is removed first, never
// followed, whatever it is.
Outcome Replace(TableRows& rows, const std::string& dbPath, const ExportTarget& target) {
    const std::string partPath = target.path + ".part";
    ::unlink(partPath.c_str());
    const int fd =
        ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, target.mode);
    if (fd < 0) {
        return Failed("cannot write " + partPath + ": " + std::strerror(errno));
    }
    FileOutput output(fd, partPath);
    Outcome outcome = target.exists && ::fchmod(fd, target.mode) != 0
                          ? Failed("cannot write " + partPath + ": " + std::strerror(errno))
                          : WriteRowsAndClose(rows, dbPath, output, true);
    if (outcome.ok() && std::rename(partPath.c_str(), target.path.c_str()) != 0) {
        outcome.errors.push_back("cannot rename " + partPath + " to " + target.path + ": " +
                                 std::strerror(errno));
    }
    if (!outcome.ok()) {
        ::unlink(partPath.c_str());
    }
    return outcome;
}

} // namespace

Outcome ExportTable(const std::string& dbPath, const std::string& tableName, std::ostream& out) {
    std::string error;
    std::optional<TableRows> rows = OpenRows(dbPath, tableName, error);
    if (!rows) {
        return Failed(error);
    }
    Outcome outcome = WriteRows(*rows, dbPath, out);
    if (!out.flush()) {
        outcome.errors.push_back("cannot write the CSV output");
    }
    return outcome;
}

Outcome ExportTableToStandardOutput(const std::string& dbPath, const std::string& tableName) {
    std::string error;
    std::optional<TableRows> rows = OpenRows(dbPath, tableName, error);
    if (!rows) {
        return Failed(error);
    }
    FileOutput output(STDOUT_FILENO, "standard output");
    return WriteRowsAndClose(*rows, dbPath, output, false);
}

Outcome ExportTableToFile(const std::string& dbPath, const std::string& tableName,
                          const std::string& csvPath) {
    std::string error;
    std::optional<TableRows> rows = OpenRows(dbPath, tableName, error);
    const std::optional<ExportTarget> target = rows ? FindExportTarget(csvPath, error) : std::nullopt;
    if (!target) {
        return Failed(error);
    }
    return target->kind == ExportTarget::Kind::Stream ? WriteInto(*rows, dbPath, *target)
                                                      : Replace(*rows, dbPath, *target);
}

} // namespace ri32db
