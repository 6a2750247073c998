// Readers of a database whose import was killed halfway: the file holds the rollback journal of a
// stopped writer. A reader that may write the file rolls it back and reads the rows from before the
// import; one that may not says so and how to recover.
#include "Database.h"
#include "Scratch.h"

#include <ri32/Database.h>
#include <ri32/Texts.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ri32test::BuildDatabase;
using ri32test::EnvSetting;
using ri32test::PlantTables;
using ri32test::ReadAll;
using ri32test::ScratchDir;

std::string Export(const fs::path& db, const std::string& table) {
    std::ostringstream out;
    const ri32db::Outcome outcome = ri32db::ExportTable(db, table, out);
    EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
    return out.str();
}

// DbGet of a controller's type name: the name, or the result code in brackets.
std::string TypeNameOf(const char* address) {
    std::vector<char> buffer(58, 0);
    std::memcpy(buffer.data(), address, std::strlen(address));
    const short rc = DbGet("NETCNF", 0, buffer.data(), 8, buffer.data(), 58, 5, 0, 0);
    return rc == RI32_OK ? std::string(buffer.data() + 39) : "(" + std::to_string(rc) + ")";
}

// Runs the real tool with the arguments; its exit status, its standard output and error in log.
int RunTool(const std::vector<std::string>& args, const fs::path& out, const fs::path& log) {
    std::string command = RI32DB_PATH;
    for (const std::string& a : args) {
        command += " '" + a + "'";
    }
    const int status = std::system((command + " >" + out.string() + " 2>" + log.string()).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Killed {
    ScratchDir dir;
    fs::path db = dir.file("plant.sqlite");
    fs::path journal = dir.file("plant.sqlite-journal");
    std::string netcnf; // NETCNF as exported before the import
};

void KillAnImport(Killed& k) {
    BuildDatabase(k.dir, k.db, PlantTables());
    k.netcnf = Export(k.db, "NETCNF");
    ri32test::KillImportHalfway(k.dir, k.db);
}

TEST(KilledImport, ReadersThatMayWriteTheFileRollItBackAndReadTheRowsFromBefore) {
    {
        Killed k;
        ASSERT_NO_FATAL_FAILURE(KillAnImport(k));
        EnvSetting setting("RI32_DATABASE", k.db.string());
        EXPECT_EQ(TypeNameOf("001:006"), "PackCtl-4");
        EXPECT_EQ(TypeNameOf("100:001"), "(" + std::to_string(RI32_ERR_NOT_FOUND) + ")");
        EXPECT_FALSE(fs::exists(k.journal));
    }
    {
        Killed k;
        ASSERT_NO_FATAL_FAILURE(KillAnImport(k));
        EnvSetting setting("RI32_DATABASE", k.db.string());
        CString text;
        EXPECT_EQ(QOGetStringTxt("ZOREDUV", 300, text), 1);
        EXPECT_STREQ(text, "Error accessing database");
    }
    {
        Killed k;
        ASSERT_NO_FATAL_FAILURE(KillAnImport(k));
        const fs::path out = k.dir.file("out.csv");
        const fs::path log = k.dir.file("log.txt");
        EXPECT_EQ(RunTool({"export", k.db.string(), "NETCNF"}, out, log), 0) << ReadAll(log);
        EXPECT_EQ(ReadAll(out), k.netcnf);
        EXPECT_FALSE(fs::exists(k.journal));
    }
}

TEST(KilledImport, ReadersThatMayNotWriteTheFileSaySoAndHowToRollItBack) {
    Killed k;
    ASSERT_NO_FATAL_FAILURE(KillAnImport(k));
    const fs::path out = k.dir.file("out.csv");
    const fs::path log = k.dir.file("log.txt");
    ri32test::ScratchDir logs;
    fs::permissions(logs.path(), fs::perms::all); // writable for the child

    const int dbGet = ri32test::RunWithoutWriteAccess(k.dir, [&] {
        EnvSetting setting("RI32_DATABASE", k.db.string());
        CString text;
        const bool textsToo = QOGetStringTxt("ZOREDUV", 300, text) == -RI32_ERR_UNFINISHED_WRITE;
        const short rc = DbGet("NETCNF", 0, std::string("001:006\0", 8).data(), 8,
                               std::vector<char>(58).data(), 58, 5, 0, 0);
        return textsToo ? rc : 100;
    });
    if (dbGet == ri32test::kNoReadOnlyUser) {
        GTEST_SKIP() << "no way to take the right to write away here";
    }
    EXPECT_EQ(dbGet, RI32_ERR_UNFINISHED_WRITE);

    const fs::path toolLog = logs.file("log.txt");
    const int exported = ri32test::RunWithoutWriteAccess(k.dir, [&] {
        return RunTool({"export", k.db.string(), "NETCNF"}, "/dev/null", toolLog);
    });
    EXPECT_EQ(exported, 1);
    EXPECT_EQ(ReadAll(toolLog),
              "ri32db: " + k.db.string() +
                  " holds the unfinished transaction of a writer that was stopped, and it cannot be rolled "
                  "back from here (this process may not write the file); run \"ri32db create " +
                  k.db.string() +
                  "\" as a user who may write the file and its directory: that rolls it back, and the rows "
                  "are those from before that transaction\n");
    EXPECT_TRUE(fs::exists(k.journal));

    // The recovery the message names, by a user who may write.
    EXPECT_EQ(RunTool({"create", k.db.string()}, out, log), 0) << ReadAll(log);
    EXPECT_FALSE(fs::exists(k.journal));
    EXPECT_EQ(ri32test::RunWithoutWriteAccess(
                  k.dir,
                  [&] {
                      return RunTool({"export", k.db.string(), "NETCNF"}, logs.file("out.csv"), toolLog);
                  }),
              0);
    EXPECT_EQ(ReadAll(logs.file("out.csv")), k.netcnf);
}

} // namespace
