// The tool's jobs on a database file: create it, import a table from CSV, export a table as CSV.
// Each job returns what went wrong as lines a person can act on; no errors means it was done.
#pragma once

#include <ri32/Schema.h>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ri32db {

struct Outcome {
    std::vector<std::string> errors;
    std::vector<std::string> warnings; // done, but a host will not show all of it as meant
    int rows = 0;                      // rows imported or exported
    bool ok() const { return errors.empty(); }
};

// A message for a line of a CSV file.
using LineMessage = std::pair<int, std::string>;

// Checks of whole rows, beyond what each field's column allows, that a caller adds to an import: the
// hosts' rules of their tables (HostTableChecks.h).
class RowRules {
public:
    virtual ~RowRules() = default;
    // The problems of a row whose fields each fit their columns (texts as the database holds them), as
    // "column: reason"; its warnings are appended.
    virtual std::vector<std::string> check(std::span<const std::string> fields, int line,
                                           std::vector<LineMessage>& warnings) = 0;
    // After the last row: the problems between rows; their warnings are appended.
    virtual std::vector<LineMessage> finish(std::vector<LineMessage>& warnings) = 0;
};
// The rules for an import into the table of the database; null for none.
using RowRulesFor =
    std::function<std::unique_ptr<RowRules>(const ri32::Table& table, const std::string& dbPath)>;

// Creates the database file if there is none and adds every table it lacks; existing rows stay.
Outcome CreateDatabase(const std::string& dbPath);

// Replaces every row of the table by the rows of the CSV file, in one transaction: on any error
// (every bad row is reported, as "file:line: reason") nothing in the database changes. The file is
// UTF-8; texts are stored in the database's code page, Windows-1252, and a character it cannot hold
// is an error. rules adds the checks of whole rows (the ri32db tool gives the hosts' rules).
Outcome ImportTable(const std::string& dbPath, const std::string& table, const std::string& csvPath,
                    const RowRulesFor& rules = {});

// Writes the table as CSV with a header row, rows in key order, texts in UTF-8; stops at the first
// failed write.
Outcome ExportTable(const std::string& dbPath, const std::string& table, std::ostream& out);
// The same to standard output, which it closes: a failed write or close is an error with its reason.
Outcome ExportTableToStandardOutput(const std::string& dbPath, const std::string& table);
// The same into a file, written beside it first and renamed when complete.
Outcome ExportTableToFile(const std::string& dbPath, const std::string& table, const std::string& csvPath);

} // namespace ri32db
