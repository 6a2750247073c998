#include "Database.h"
#include "HostTableChecks.h"
#include "Scratch.h"

#include <ri32/Database.h>
#include <ri32/Texts.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace {

using ri32test::BuildDatabase;
using ri32test::EnvSetting;
using ri32test::PlantTables;
using ri32test::ReadAll;
using ri32test::ScratchDir;

std::string Export(const std::filesystem::path& db, const std::string& table) {
    std::ostringstream out;
    const ri32db::Outcome outcome = ri32db::ExportTable(db, table, out);
    EXPECT_TRUE(outcome.ok()) << outcome.errors.front();
    return out.str();
}

std::string ExportAll(const std::filesystem::path& db) {
    return Export(db, "KIVDES") + Export(db, "NETCNF") + Export(db, "TEXTS");
}

TEST(Ri32dbExport, WritesAHeaderAndRowsInKeyOrderWithQuoting) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    EXPECT_EQ(Export(db, "NETCNF"), "address,type_name\r\n001:001,CaseCtl-2\r\n001:006,PackCtl-4\r\n");
    EXPECT_EQ(Export(db, "TEXTS"), "module,id,text\r\n"
                                   "ZOREDUV,-5,\"Two\nlines, and a \"\"quote\"\"\"\r\n"
                                   "ZOREDUV,300,Error accessing database\r\n");
}

TEST(Ri32dbExport, RoundTripGivesTheSameTables) {
    ScratchDir dir;
    const auto original = dir.file("original.sqlite");
    BuildDatabase(dir, original, PlantTables());

    const auto copy = dir.file("copy.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(copy).ok());
    for (const char* table : {"KIVDES", "NETCNF", "TEXTS"}) {
        const auto csv = dir.file(std::string(table) + ".csv");
        const ri32db::Outcome exported = ri32db::ExportTableToFile(original, table, csv);
        ASSERT_TRUE(exported.ok()) << exported.errors.front();
        const ri32db::Outcome imported = ri32db::ImportTable(copy, table, csv);
        ASSERT_TRUE(imported.ok()) << imported.errors.front();
        EXPECT_EQ(imported.rows, exported.rows) << table;
    }
    EXPECT_EQ(ExportAll(copy), ExportAll(original));
    EXPECT_FALSE(std::filesystem::exists(dir.file("KIVDES.csv.part")));
}

namespace fs = std::filesystem;

constexpr const char* kNetcnfCsv = "address,type_name\r\n001:001,CaseCtl-2\r\n001:006,PackCtl-4\r\n";

TEST(Ri32dbExport, ToAFileFollowsLinksAndReplacesOnlyTheRegularFileAtTheirEnd) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto kept = dir.write("kept.csv", "old");
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("kept.csv", dir.file("link.csv"));
    fs::create_symlink("link.csv", dir.file("link-to-link.csv"));
    fs::create_symlink("new.csv", dir.file("dangling.csv"));
    const auto victim = dir.write("victim.txt", "precious");
    fs::create_symlink(victim, dir.file("plain.csv.part")); // left over, must not be followed

    for (const char* name : {"link-to-link.csv", "dangling.csv", "plain.csv"}) {
        const ri32db::Outcome outcome = ri32db::ExportTableToFile(db, "NETCNF", dir.file(name));
        EXPECT_TRUE(outcome.ok()) << name << ": " << outcome.errors.front();
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.csv")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link-to-link.csv")));
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.csv")));
    for (const char* name : {"kept.csv", "new.csv", "plain.csv"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(name)))) << name;
        EXPECT_EQ(ReadAll(dir.file(name)), kNetcnfCsv) << name;
    }
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadAll(victim), "precious");
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
}

// Everything a reader gets from the FIFO until the writer closes it, within a few seconds.
std::string ReadFifo(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 && (p.revents & POLLHUP) != 0) {
            break; // a writer came and went
        }
    }
    return text;
}

TEST(Ri32dbExport, ToAFileWritesIntoAFifoOrACharacterDeviceLeavingItAsItIs) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());

    const auto fifo = dir.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    std::thread reading([&] { received = ReadFifo(reader); });
    const ri32db::Outcome toFifo = ri32db::ExportTableToFile(db, "NETCNF", fifo);
    reading.join();
    ::close(reader);
    EXPECT_TRUE(toFifo.ok()) << toFifo.errors.front();
    EXPECT_EQ(received, kNetcnfCsv);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Nodes of the null and the full device; making them takes the right to (root, mostly).
    const auto null = dir.file("null.csv");
    const auto full = dir.file("full.csv");
    if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "cannot make device nodes here";
    }
    EXPECT_TRUE(ri32db::ExportTableToFile(db, "NETCNF", null).ok());
    const ri32db::Outcome toFull = ri32db::ExportTableToFile(db, "NETCNF", full);
    EXPECT_EQ(toFull.errors,
              std::vector<std::string>{"cannot write " + full.string() + ": No space left on device"});
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST(Ri32dbExport, ToAFileRefusesDirectoriesAndSocketsWithTheReason) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto directory = dir.file("dir.csv");
    fs::create_directory(directory);
    const auto socketPath = dir.file("socket.csv");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const auto& [path, what] :
         {std::pair{directory, "a directory"}, std::pair{socketPath, "a socket"}}) {
        const ri32db::Outcome outcome = ri32db::ExportTableToFile(db, "NETCNF", path);
        EXPECT_EQ(outcome.errors,
                  std::vector<std::string>{"cannot export to " + path.string() + ": it is " + what +
                                           "; give a regular file, a FIFO or a character device"});
    }
    ::close(sock);
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_TRUE(fs::is_empty(directory));
    EXPECT_TRUE(fs::is_socket(socketPath));
}

TEST(Ri32dbImport, ReimportReplacesTheRows) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto csv = dir.write("netcnf.csv", "address,type_name\n002:001,Other\n");
    ASSERT_TRUE(ri32db::ImportTable(db, "NETCNF", csv).ok());
    EXPECT_EQ(Export(db, "NETCNF"), "address,type_name\r\n002:001,Other\r\n");
}

struct BadImport {
    const char* table;
    std::string csv;
    std::vector<std::string> errors; // each after "<file>:"
};

TEST(Ri32dbImport, BadRowsAreReportedWithFileLineAndReason) {
    const std::string kivdesHeader = "type_name,par1,par2,par3,par4,description,alt_description\n";
    const std::vector<BadImport> cases = {
        {"KIVDES",
         kivdesHeader + "CaseCtl-2,1,1,0,0,Air temp.,Air\n"
                        "CaseCtl-2,1,2,0,0,Evap. temp.\n"
                        "CaseCtl-2,1,256,0,0,Fan,\n"
                        "CaseCtl-2,1,x,0,-1,Fan,\n"
                        "CaseCtl-2,1,3,0,0,0123456789012345678901234567890,0123456789012345678901234567890X\n"
                        "ABCDEFGHIJKLMN,1,1,0,0,Fan,\n"
                        "CaseCtl-2,1,1,0,0,Again,\n",
         {"3: 6 columns, expected 7 (type_name,par1,par2,par3,par4,description,alt_description)",
          "4: par2: 256 is outside 0..255", "5: par2: \"x\" is not a whole number in 0..255",
          "5: par4: -1 is outside 0..255",
          "6: alt_description: text of 32 characters is longer than the 31 the record field holds",
          "7: type_name: text of 14 characters is longer than the 13 the record field holds",
          "8: an earlier row has the same key (type_name,par1,par2,par3,par4)"}},
        {"TEXTS",
         "module,id,text\nZOREDUV,3x0,Text\nZOREDUV,,Text\nZOREDUV,40000,Text\n\"ZOREDUV\",\"1\","
         "\"multi\nline\"\nA,1\n",
         {"2: id: \"3x0\" is not a whole number in -32768..32767",
          "3: id: \"\" is not a whole number in -32768..32767", "4: id: 40000 is outside -32768..32767",
          "7: 2 columns, expected 3 (module,id,text)"}},
        {"NETCNF",
         "address,type_name\n1:1,CaseCtl-2\n001:001:,CaseCtl-2\n001:002,CaseCtl-2\n001:0a3,X\n",
         {"2: address: \"1:1\" is not an address of the form ddd:ddd",
          "3: address: \"001:001:\" is not an address of the form ddd:ddd",
          "5: address: \"001:0a3\" is not an address of the form ddd:ddd"}},
        {"NETCNF", "address,type\n001:001,CaseCtl-2\n", {"1: the header row must be address,type_name"}},
        {"NETCNF", "", {"1: no header row; expected address,type_name"}},
        {"NETCNF",
         "address,type_name\n001:001,CaseCtl-2\n001:002,\"Open\n",
         {"3: a quoted field is not closed"}},
    };
    for (const BadImport& c : cases) {
        ScratchDir dir;
        const auto db = dir.file("plant.sqlite");
        BuildDatabase(dir, db, {});
        const std::string csv = dir.write("bad.csv", c.csv).string();
        const ri32db::Outcome outcome = ri32db::ImportTable(db, c.table, csv);
        std::vector<std::string> expected;
        for (const std::string& e : c.errors) {
            expected.push_back(csv + ":" + e);
        }
        EXPECT_EQ(outcome.errors, expected) << c.csv;
        EXPECT_EQ(outcome.rows, 0);
    }
}

TEST(Ri32dbImport, FailedImportLeavesTheDatabaseAsItWas) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const std::string before = ExportAll(db);
    const auto csv = dir.write("bad.csv", "address,type_name\n009:001,New\n009:002,New\nbad,New\n");
    EXPECT_FALSE(ri32db::ImportTable(db, "NETCNF", csv).ok());
    EXPECT_EQ(ExportAll(db), before);

    ri32test::EnvSetting setting("RI32_DATABASE", db.string());
    std::vector<std::uint8_t> buffer(58, 0);
    std::memcpy(buffer.data(), "009:001", 7);
    EXPECT_EQ(DbGet("NETCNF", 0, buffer.data(), 8, buffer.data(), 58, 5, 0, 0), RI32_ERR_NOT_FOUND);
}

// The import in a child process that may not make any file larger than maxFileSize bytes, as on a
// disk that is full: the errors it reports, one a line.
std::vector<std::string> ImportOnAFullDisk(const fs::path& db, const std::string& table, const fs::path& csv,
                                           rlim_t maxFileSize) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const rlimit limit{maxFileSize, maxFileSize};
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string report;
        for (const std::string& e : ri32db::ImportTable(db, table, csv).errors) {
            report += e + "\n";
        }
        const bool sent =
            ::write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> errors;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        errors.push_back(line);
    }
    return errors;
}

TEST(Ri32dbImport, AFullDiskStopsTheImportWithOneErrorAndRollsItBack) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const std::string before = ExportAll(db);
    std::string csv = "module,id,text\n";
    for (int id = 0; id < 2000; ++id) {
        csv += "M," + std::to_string(id) + "," + std::string(2000, 'x') + "\n"; // beyond the page cache
    }
    const auto csvPath = dir.write("texts.csv", csv);

    const std::vector<std::string> errors =
        ImportOnAFullDisk(db, "TEXTS", csvPath, fs::file_size(db) + 64 * 1024);
    ASSERT_EQ(errors.size(), 1u) << errors.front() << "\n... " << errors.back();
    EXPECT_TRUE(errors[0].starts_with(db.string() + ": cannot write: ")) << errors[0];
    EXPECT_NE(errors[0].find("; the import stopped at " + csvPath.string() + ":"), std::string::npos)
        << errors[0];
    EXPECT_EQ(ExportAll(db), before);
    EXPECT_FALSE(fs::exists(db.string() + "-journal"));
}

// Every SQLite connection opened while it lives takes at most kLimit bytes in a field or a row.
class LengthLimit {
public:
    static constexpr int kLimit = 1000;
    LengthLimit() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(Lower)); }
    ~LengthLimit() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(Lower)); }
    LengthLimit(const LengthLimit&) = delete;
    LengthLimit& operator=(const LengthLimit&) = delete;

private:
    static int Lower(sqlite3* db, const char**, const sqlite3_api_routines*) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLimit);
        return SQLITE_OK;
    }
};

TEST(Ri32dbImport, FieldsAndRowsLongerThanTheDatabaseTakesAreRefusedWithTheirLine) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const std::string before = ExportAll(db);
    const std::string longest(LengthLimit::kLimit - 100, 't');
    const auto csv = dir.write("texts.csv", "module,id,text\n"
                                            "M,1," +
                                                longest +
                                                "\n"
                                                "M,2," +
                                                std::string(LengthLimit::kLimit + 1, 't') +
                                                "\n"
                                                "M,3,\"" +
                                                std::string(5 * LengthLimit::kLimit, '"') +
                                                "\"\n"
                                                "M," +
                                                std::string(LengthLimit::kLimit + 1, '4') + ",x\n" +
                                                std::string(LengthLimit::kLimit / 2, 'm') + ",5," +
                                                std::string(LengthLimit::kLimit / 2, 't') +
                                                "\n"
                                                "M,6," +
                                                longest + "\n");
    const std::string tooLong = "longer than the 1000 bytes the database holds";
    LengthLimit limit;
    const ri32db::Outcome outcome = ri32db::ImportTable(db, "TEXTS", csv);
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{csv.string() + ":3: text: " + tooLong,
                                                        csv.string() + ":4: text: " + tooLong,
                                                        csv.string() + ":5: id: " + tooLong,
                                                        csv.string() + ":6: the row is " + tooLong}));
    EXPECT_EQ(ExportAll(db), before);
}

TEST(Ri32dbImport, RefusesUnknownTablesAndMissingFiles) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    const auto csv = dir.write("ok.csv", "address,type_name\n001:001,A\n");
    struct Case {
        std::filesystem::path db;
        const char* table;
        std::filesystem::path csv;
        const char* reason;
    };
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    for (const Case& c : {Case{db, "NETCNF; DROP TABLE KIVDES", csv, "unknown table"},
                          Case{db, "NETCNF", dir.file("none.csv"), "cannot read"},
                          Case{dir.file("none.sqlite"), "NETCNF", csv, "ri32db create"}}) {
        const ri32db::Outcome outcome = ri32db::ImportTable(c.db, c.table, c.csv);
        ASSERT_EQ(outcome.errors.size(), 1u) << c.table;
        EXPECT_NE(outcome.errors[0].find(c.reason), std::string::npos) << outcome.errors[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.sqlite")));
    EXPECT_EQ(Export(db, "KIVDES"), "type_name,par1,par2,par3,par4,description,alt_description\r\n");
}

// CSV files are UTF-8 and the database holds its code page: the degree sign is the byte 0xB0 inside
// and two bytes outside; every byte a text can hold comes back from an export and an import.
TEST(Ri32dbImport, TextsAreUtf8InTheFileAndTheCodePageInTheDatabase) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte == '"' ? ' ' : byte));
    ri32test::WriteRawRows(db, "TEXTS",
                           "M,1,\"" + all +
                               "\"\nM,2,\xB0"
                               "C\n");
    const std::string exported = Export(db, "TEXTS");
    EXPECT_NE(exported.find("M,2,\u00B0C\r\n"), std::string::npos);
    const auto copy = dir.file("copy.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(copy).ok());
    const auto csv = dir.write("TEXTS.csv", exported);
    const ri32db::Outcome imported = ri32db::ImportTable(copy, "TEXTS", csv);
    ASSERT_TRUE(imported.ok()) << imported.errors.front();
    EXPECT_EQ(Export(copy, "TEXTS"), exported);
    CString text;
    EnvSetting setting("RI32_DATABASE", copy.string());
    QOGetStringTxt("M", 2, text);
    EXPECT_STREQ(text, "\xB0"
                       "C");

    const auto snowman = dir.write("snowman.csv", "module,id,text\nM,1,ok\nM,2,cold \u2603\nM,3,\xB0"
                                                  "C\n");
    const ri32db::Outcome refused = ri32db::ImportTable(copy, "TEXTS", snowman);
    ASSERT_EQ(refused.errors.size(), 2u);
    EXPECT_EQ(refused.errors[0],
              snowman.string() + ":3: text: the character U+2603 \"\u2603\" has no place in the code page "
                                 "Windows-1252");
    EXPECT_EQ(refused.errors[1],
              snowman.string() + ":4: text: the byte \\xB0 is not UTF-8 (save the file as UTF-8)");
    EXPECT_EQ(Export(copy, "TEXTS"), exported);
}

// Views the hosts draw, but not as written: a symbol they will not find and a font the system
// replaces are warnings; the import goes through.
TEST(Ri32dbImport, SymbolsNotFoundAndFontsReplacedAreWarnings) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    std::filesystem::create_directories(dir.file("symbols"));
    dir.write("symbols/pump.ico", "");
    const std::string header =
        "address,type_name,mimic,pos_x,pos_y,view_no,par1,par2,par3,par4,type,offset_x,"
        "offset_y,kind,symbols,lead,trail,font,font_size,colour,picture\n";
    const auto csv = dir.write(
        "DERODE.csv", header + "001:001,CaseCtl-2,M,0,0,1,1,1,0,0,248,0,0,0,Fan=1..1;Pump=2..2;"
                               "valve=3..3,,,,0,,\n"
                               "001:001,CaseCtl-2,M,0,0,2,1,1,0,0,250,20,0,1,,Air,,Courier New,0,,\n"
                               "001:001,CaseCtl-2,M,0,0,3,1,2,0,0,250,20,14,1,,Evap,,DejaVu Sans,0,,\n");
    const ri32db::Outcome outcome = ri32db::ImportTable(db, "DERODE", csv, ri32db::HostTableRules());
    ASSERT_TRUE(outcome.ok()) << outcome.errors.front();
    EXPECT_EQ(outcome.rows, 3);
    ASSERT_EQ(outcome.warnings.size(), 2u) << ::testing::PrintToString(outcome.warnings);
    EXPECT_EQ(outcome.warnings[0],
              csv.string() + ":2: symbols: symbol \"valve\" is neither built in nor a file " +
                  dir.file("symbols/valve.ico").string() + ": the hosts draw the platform's logo for it");
    const std::string font = csv.string() +
                             ":3: font: font \"Courier New\" is not installed: the system draws its "
                             "texts in \"";
    EXPECT_EQ(outcome.warnings[1].rfind(font, 0), 0u) << outcome.warnings[1];
    EXPECT_EQ(outcome.warnings[1].find("\"Courier New\"", font.size()), std::string::npos)
        << outcome.warnings[1];
}

// What the hosts' chain refuses of rows that are each good: two type names at one address, a 27th
// parameter of a controller on a mimic, a frame on the second parameter view of a type name.
TEST(Ri32dbImport, RowsThatDoNotFitTogetherAreRefusedWithTheirLines) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    std::string views =
        "address,type_name,mimic,pos_x,pos_y,view_no,par1,par2,par3,par4,type,offset_x,offset_y,"
        "kind,symbols,lead,trail,font,font_size,colour,picture\n";
    for (int n = 1; n <= 27; ++n)
        views += "001:001,CaseCtl-2,M,0,0," + std::to_string(n) + ",1," + std::to_string(n) + ",0,0,250,0," +
                 std::to_string(n == 1 ? 0 : 10 * n) + ",1,,,,,0,,\n";
    views += "001:001,CaseCtl-2,Other,0,0,1,1,1,0,0,250,0,0,1,,,,,0,,\n" // another mimic: its own 26
             "001:001,ColdRoom-1,M,50,0,1,1,1,0,0,250,0,0,1,,,,,0,,\n";  // line 30
    const auto csv = dir.write("DERODE.csv", views);
    const ri32db::Outcome refused = ri32db::ImportTable(db, "DERODE", csv, ri32db::HostTableRules());
    ASSERT_EQ(refused.errors.size(), 2u) << ::testing::PrintToString(refused.errors);
    EXPECT_EQ(refused.errors[0],
              csv.string() + ":28: par1: parameter 1.27.0 is the 27th of controller 001:001 on mimic \"M\"; "
                             "the library polls at most 26 parameters of a controller");
    EXPECT_EQ(refused.errors[1],
              csv.string() +
                  ":30: type_name: controller 001:001 is \"CaseCtl-2\" in line 2; an address has one "
                  "type name");

    const auto settings =
        dir.write("PARMVIEW.csv", "address,type_name,mimic,pos_x,pos_y,title,link_ref,link_mimic,"
                                  "frame,flags\n"
                                  "001:002,CaseCtl-2,M,100,0,,0,,1,\n"
                                  "001:001,CaseCtl-2,M,200,0,,0,,0,\n");
    const ri32db::Outcome framed = ri32db::ImportTable(db, "PARMVIEW", settings, ri32db::HostTableRules());
    ASSERT_EQ(framed.errors.size(), 1u) << ::testing::PrintToString(framed.errors);
    EXPECT_EQ(framed.errors[0],
              settings.string() + ":2: frame: parameter views are framed by type name, so only the first "
                                  "\"CaseCtl-2\" of the mimic (001:001 CaseCtl-2 M 200,0, line 3) can have a "
                                  "frame of its own");
}

// Field-bus devices that the hosts would leave out: a unit used twice on one line, a serial line set
// two ways; a device NETCNF does not name is a warning.
TEST(Ri32dbImport, FieldBusDevicesThatDoNotFitTogetherAreRefusedWithTheirLines) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    ASSERT_TRUE(ri32db::CreateDatabase(db).ok());
    const auto network = dir.write("NETCNF.csv", "address,type_name\n001:001,CaseCtl-2\n001:002,CaseCtl-2\n"
                                                 "001:003,CaseCtl-2\n001:004,CaseCtl-2\n");
    ASSERT_TRUE(ri32db::ImportTable(db, "NETCNF", network).ok());
    const std::string header = "address,transport,host,port,device,baud,parity,data_bits,stop_bits,unit,"
                               "timeout_ms,max_block,max_gap\n";
    const auto devices = dir.write("MBDEVICE.csv", header + "001:001,tcp,127.0.0.1,1502,,,,,,1,,,\n"
                                                            "001:002,tcp,127.0.0.1,1502,,,,,,1,,,\n"
                                                            "001:003,rtu,,,/dev/ttyUSB0,19200,E,8,1,3,,,\n"
                                                            "001:004,rtu,,,/dev/ttyUSB0,9600,E,8,1,4,,,\n");
    const ri32db::Outcome refused = ri32db::ImportTable(db, "MBDEVICE", devices, ri32db::HostTableRules());
    ASSERT_EQ(refused.errors.size(), 2u) << ::testing::PrintToString(refused.errors);
    EXPECT_EQ(refused.errors[0],
              devices.string() +
                  ":3: unit 1 on tcp 127.0.0.1:1502 is 001:001's; the controller is not polled");
    EXPECT_EQ(refused.errors[1].rfind(devices.string() + ":5: the serial line /dev/ttyUSB0 is set as ", 0),
              0u)
        << refused.errors[1];

    const auto unknown = dir.write("MBDEVICE2.csv", header + "001:009,tcp,127.0.0.1,1502,,,,,,9,,,\n");
    const ri32db::Outcome imported = ri32db::ImportTable(db, "MBDEVICE", unknown, ri32db::HostTableRules());
    ASSERT_TRUE(imported.ok()) << imported.errors.front();
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_EQ(imported.warnings[0], unknown.string() +
                                        ":2: address: no NETCNF row gives 001:009 a controller "
                                        "type: the hosts do not poll it until one does");
}

// A database that is there but cannot be opened (here a directory) is not to be made anew.
TEST(Ri32dbImport, ADatabaseThatCannotBeOpenedIsNotToldToBeCreated) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.file("plant.sqlite"));
    std::ostringstream out;
    const ri32db::Outcome there = ri32db::ExportTable(dir.file("plant.sqlite"), "NETCNF", out);
    ASSERT_EQ(there.errors.size(), 1u);
    EXPECT_NE(there.errors[0].find("cannot open database " + dir.file("plant.sqlite").string()),
              std::string::npos)
        << there.errors[0];
    EXPECT_EQ(there.errors[0].find("ri32db create"), std::string::npos) << there.errors[0];
    const ri32db::Outcome missing = ri32db::ExportTable(dir.file("none.sqlite"), "NETCNF", out);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("(make it with: ri32db create "), std::string::npos)
        << missing.errors[0];
}

TEST(Ri32dbTool, FailedImportExitsNonZeroAndNamesTheLine) {
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    const auto csv = dir.write("bad.csv", "address,type_name\n001:001,A\n001:002,A,extra\n");
    const auto log = dir.file("stderr.txt");
    const std::string tool = RI32DB_PATH;
    ASSERT_EQ(std::system((tool + " create " + db.string()).c_str()), 0);
    const int status = std::system(
        (tool + " import " + db.string() + " NETCNF " + csv.string() + " 2>" + log.string()).c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(ReadAll(log).find(csv.string() + ":3: 3 columns, expected 2"), std::string::npos)
        << ReadAll(log);
}

TEST(Ri32dbTool, ExportToAFullStandardOutputExitsNonZeroWithTheReason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    ScratchDir dir;
    const auto db = dir.file("plant.sqlite");
    BuildDatabase(dir, db, PlantTables());
    const auto log = dir.file("stderr.txt");
    const std::string tool = RI32DB_PATH;
    const int status =
        std::system((tool + " export " + db.string() + " KIVDES >/dev/full 2>" + log.string()).c_str());
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadAll(log), "ri32db: cannot write standard output: No space left on device\n");
}

} // namespace
