#include "Scratch.h"

#include "Csv.h"
#include "Database.h"

#include <ri32/Schema.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ri32test {

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("ri32test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& name, const std::string& text) const {
    const std::filesystem::path p = file(name);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
}

TableTexts PlantTables() {
    return {
        {"KIVDES", "type_name,par1,par2,par3,par4,description,alt_description\n"
                   "CaseCtl-2,1,1,0,0,Air temp.,Air\n"
                   "CaseCtl-2,1,2,0,0,Evap. temp.,\n"
                   "CaseCtl-2,2,1,0,0,Defrost,Defr.\n"
                   "PackCtl-4,2,1,0,0,Compressor 1,C1\n"
                   "PackCtl-4,255,254,253,252,Alarm,Alarm\n"},
        {"NETCNF", "address,type_name\n"
                   "001:001,CaseCtl-2\n"
                   "001:006,PackCtl-4\n"},
        {"TEXTS", "module,id,text\n"
                  "ZOREDUV,300,Error accessing database\n"
                  "ZOREDUV,-5,\"Two\nlines, and a \"\"quote\"\"\"\n"},
    };
}

void WriteRawRows(const std::filesystem::path& dbPath, const std::string& table, const std::string& csvRows) {
    const ri32::Table* layout = ri32::FindTable(table);
    ASSERT_NE(layout, nullptr) << table;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ri32::InsertSql(*layout).c_str(), -1, &insert, nullptr), SQLITE_OK);
    ri32db::CsvReader reader(csvRows);
    ri32db::CsvRecord row;
    while (reader.next(row)) {
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            const std::string& field = row.fields[i];
            char* end = nullptr;
            const long long number = std::strtoll(field.c_str(), &end, 10);
            const bool numeric = layout->columns[i].kind != ri32::ColumnKind::Text &&
                                 layout->columns[i].kind != ri32::ColumnKind::Address && !field.empty() &&
                                 *end == '\0';
            if (numeric)
                sqlite3_bind_int64(insert, static_cast<int>(i + 1), number);
            else
                sqlite3_bind_text(insert, static_cast<int>(i + 1), field.data(),
                                  static_cast<int>(field.size()), SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    EXPECT_FALSE(reader.error()) << reader.error()->reason;
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void BuildDatabase(const ScratchDir& dir, const std::filesystem::path& dbPath, const TableTexts& tables) {
    const ri32db::Outcome created = ri32db::CreateDatabase(dbPath);
    ASSERT_TRUE(created.ok()) << created.errors.front();
    for (const auto& [table, text] : tables) {
        const std::filesystem::path csv = dir.write(dbPath.stem().string() + "-" + table + ".csv", text);
        const ri32db::Outcome imported = ri32db::ImportTable(dbPath, table, csv);
        ASSERT_TRUE(imported.ok()) << imported.errors.front();
    }
}

namespace {

constexpr int kChangesBeforeKill = 2000;

int KillWhenFarEnough(void* db) {
    if (sqlite3_total_changes(static_cast<sqlite3*>(db)) >= kChangesBeforeKill) {
        std::raise(SIGKILL);
    }
    return 0;
}

// Every connection of the child: a cache of a few pages, so that changes reach the file early, and
// the kill once enough rows went in.
int WatchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_exec(db, "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, 100, KillWhenFarEnough, db);
    return SQLITE_OK;
}

int Wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

void KillImportHalfway(const ScratchDir& dir, const std::filesystem::path& dbPath) {
    std::string csv = "address,type_name\n";
    for (int i = 0; i < 3000; ++i) {
        char row[32];
        std::snprintf(row, sizeof row, "%03d:%03d,Killed\n", 100 + i / 1000, i % 1000);
        csv += row;
    }
    const std::filesystem::path csvPath = dir.write("killed.csv", csv);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection));
        ri32db::ImportTable(dbPath, "NETCNF", csvPath);
        ::_exit(0); // not killed: the test sees that
    }
    const int status = Wait(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the import was not killed";
    ASSERT_TRUE(std::filesystem::exists(dbPath.string() + "-journal"));
}

int RunWithoutWriteAccess(const ScratchDir& dir, const std::function<int()>& body) {
    const bool root = ::geteuid() == 0;
    const auto readOnly = root ? std::filesystem::perms(0755) : std::filesystem::perms(0555);
    std::filesystem::permissions(dir.path(), readOnly);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms(0444),
                                     std::filesystem::perm_options::replace);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(kNoReadOnlyUser);
        }
        if (::access(dir.path().c_str(), W_OK) == 0) {
            ::_exit(kNoReadOnlyUser);
        }
        ::_exit(body());
    }
    const int status = child > 0 ? Wait(child) : 0;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms(0644));
    }
    return child > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ri32test
