// The tool's jobs on a database file: create it, import a table from CSV, export a table as CSV.
// Each job returns what went wrong as lines a person can act on; no errors means it was done.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ri32db {

struct Outcome {
    std::vector<std::string> errors;
    std::vector<std::string> warnings; // done, but a host will not show all of it as meant
    int rows = 0;                      // rows imported or exported
    bool ok() const { return errors.empty(); }
};

// Creates the database file if there is none and adds every table it lacks; existing rows stay.
Outcome CreateDatabase(const std::string& dbPath);

// Replaces every row of the table by the rows of the CSV file, in one transaction: on any error
// (every bad row is reported, as "file:line: reason") nothing in the database changes. The file is
// UTF-8; texts are stored in the database's code page, Windows-1252, and a character it cannot hold
// is an error. Rows of the hosts' tables are checked as the hosts check them (HostTableChecks.h).
Outcome ImportTable(const std::string& dbPath, const std::string& table, const std::string& csvPath);

// Writes the table as CSV with a header row, rows in key order, texts in UTF-8; stops at the first
// failed write.
Outcome ExportTable(const std::string& dbPath, const std::string& table, std::ostream& out);
// The same to standard output, which it closes: a failed write or close is an error with its reason.
Outcome ExportTableToStandardOutput(const std::string& dbPath, const std::string& table);
// The same into a file, written beside it first and renamed when complete.
Outcome ExportTableToFile(const std::string& dbPath, const std::string& table, const std::string& csvPath);

} // namespace ri32db
