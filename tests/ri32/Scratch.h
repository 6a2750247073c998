// Scratch databases for the ri32 tests: a private directory, CSV files written into it, databases
// built from them with the ri32db jobs, and the database setting pointed at one of them.
#pragma once

#include "ScopedEnvironment.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace ri32test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }
    // Writes text to the named file and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

// CSV text per table name; tables not named stay empty.
using TableTexts = std::map<std::string, std::string>;

// The tables of the usual test plant.
TableTexts PlantTables();

// Creates the database file at dbPath (schema only) and imports every table's CSV; fails the test
// on any error.
void BuildDatabase(const ScratchDir& dir, const std::filesystem::path& dbPath, const TableTexts& tables);

// Inserts rows, given as CSV lines without a header, into the table as they are, without the import's
// checks: a whole number where the column takes numbers, the field's bytes otherwise. For databases
// written by other programs than ri32db; fails the test when a row cannot be inserted.
void WriteRawRows(const std::filesystem::path& dbPath, const std::string& table, const std::string& csvRows);

// Runs ri32db's import of 3,000 rows into the NETCNF table of the database (controllers 100:000 to
// 102:999, type "Killed") in a child process and kills that process with SIGKILL in the middle of it,
// once changed pages have reached the file: the file is left with the unfinished transaction (its
// rollback journal) of a writer that was stopped.
void KillImportHalfway(const ScratchDir& dir, const std::filesystem::path& dbPath);

// Runs body in a child process that may read but not write the scratch directory and its files (as
// the user nobody when run as root) and returns its exit status; kNoReadOnlyUser when this machine
// gives no way to take the right to write away.
inline constexpr int kNoReadOnlyUser = 77;
int RunWithoutWriteAccess(const ScratchDir& dir, const std::function<int()>& body);

// The entire content of a file.
std::string ReadAll(const std::filesystem::path& path);

// Sets an environment variable (or unsets it for nullopt) for the lifetime of the object.
using EnvSetting = ScopedEnvironment;

} // namespace ri32test
