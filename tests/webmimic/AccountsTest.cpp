// Accounts, sessions and the sign-in limit, on a clock the tests move.
#include "Accounts.h"
#include "Sessions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace webmimic {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
    Clock::time_point now = Clock::time_point(1000h);
    ClockSource source() {
        return [this] { return now; };
    }
};

std::filesystem::path scratchFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("webmimic-") + name + "-" + std::to_string(getpid()));
}

TEST(Accounts, HashedWrittenReadAndChecked) {
    ASSERT_TRUE(initCrypto());
    const std::filesystem::path file = scratchFile("users");
    const std::string hash = hashPassword("correct horse");
    ASSERT_EQ(hash.rfind("$argon2id$", 0), 0u);
    EXPECT_NE(hash, hashPassword("correct horse")); // salted
    ASSERT_EQ(writeAccounts(file, {{"ann", Role::Operator, hash}, {"bob", Role::Viewer, hashPassword("x")}}),
              "");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const AccountsRead read = readAccounts(file);
    ASSERT_TRUE(read.errors.empty());
    ASSERT_EQ(read.accounts.size(), 2u);
    EXPECT_EQ(read.accounts[0].role, Role::Operator);
    EXPECT_TRUE(verifyPassword(read.accounts[0].hash, "correct horse"));
    EXPECT_FALSE(verifyPassword(read.accounts[0].hash, "correct hors"));
    EXPECT_FALSE(verifyPassword("plain-text", "plain-text"));
    std::filesystem::remove(file);
    EXPECT_TRUE(readAccounts(file).accounts.empty()); // a missing file: no accounts
}

TEST(Accounts, BadLinesAreReportedWithTheirLine) {
    const std::filesystem::path file = scratchFile("bad-users");
    const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaGhhc2g";
    std::ofstream(file) << "# comment\n\nann:operator:" << hash << "\nbob:admin:" << hash
                        << "\ncid:viewer:secret\n"
                        << "ann:viewer:" << hash << "\nd/e:viewer:" << hash << "\nno colons\n";
    const AccountsRead read = readAccounts(file);
    ASSERT_EQ(read.errors.size(), 5u);
    EXPECT_NE(read.errors[0].find(":4: the role"), std::string::npos) << read.errors[0];
    EXPECT_NE(read.errors[1].find(":5: the password is not stored as an Argon2id hash"), std::string::npos);
    EXPECT_NE(read.errors[2].find(":6: user ann appears twice"), std::string::npos);
    EXPECT_NE(read.errors[3].find(":7: a user name has only"), std::string::npos);
    EXPECT_NE(read.errors[4].find(":8: not of the form"), std::string::npos);
    std::filesystem::remove(file);
}

TEST(Accounts, NamesAndPasswords) {
    EXPECT_EQ(checkUserName("otto.b-1_x"), "");
    for (const std::string& bad : std::vector<std::string>{"", std::string(33, 'a'), "a b", "a:b", "\xE4"})
        EXPECT_NE(checkUserName(bad), "") << bad;
    EXPECT_EQ(checkNewPassword("12345678"), "");
    for (const std::string& bad : std::vector<std::string>{"1234567", std::string(1025, 'x'), "12345678\n"})
        EXPECT_NE(checkNewPassword(bad), "");
}

TEST(Sessions, IdleAndAbsoluteExpiry) {
    FakeClock clock;
    SessionTable table(SessionLimits{10s, 60s}, clock.source());
    const std::string busy = table.create("ann", Role::Operator).id;
    const std::string idle = table.create("bob", Role::Viewer).id;
    EXPECT_EQ(busy.size(), 64u);
    EXPECT_NE(busy, idle);
    EXPECT_NE(table.find(busy)->csrf, table.find(idle)->csrf);
    for (int i = 0; i < 5; ++i) { // in use every 9 s: past the idle time of the other
        clock.now += 9s;
        ASSERT_TRUE(table.find(busy)) << i;
    }
    EXPECT_FALSE(table.find(idle));
    clock.now += 9s; // 54 s
    EXPECT_TRUE(table.find(busy));
    clock.now += 6s; // 60 s: its absolute age
    EXPECT_FALSE(table.find(busy));
    EXPECT_EQ(table.size(), 0u);
}

TEST(Sessions, EndWithTheirAccountOrRole) {
    SessionTable table(SessionLimits{});
    const std::string ann = table.create("ann", Role::Operator).id;
    const std::string bob = table.create("bob", Role::Operator).id;
    const std::string cid = table.create("cid", Role::Viewer).id;
    table.keepOnly({{"ann", Role::Operator, ""}, {"bob", Role::Viewer, ""}});
    EXPECT_TRUE(table.find(ann));
    EXPECT_FALSE(table.find(bob));
    EXPECT_FALSE(table.find(cid));
    table.remove(ann);
    EXPECT_FALSE(table.find(ann));
}

TEST(SignInLimiter, NineFailuresThenRefusedUntilTheWindowPasses) {
    FakeClock clock;
    SignInLimiter limiter(clock.source());
    for (int i = 0; i < SignInLimiter::kMaxFailures; ++i) {
        ASSERT_EQ(limiter.refusedFor("10.0.0.1"), 0) << i;
        limiter.attempted("10.0.0.1");
        clock.now += 1s;
    }
    EXPECT_EQ(limiter.refusedFor("10.0.0.1"), 51);
    EXPECT_EQ(limiter.refusedFor("10.0.0.2"), 0); // per address
    clock.now += 51s;                             // the first failure leaves the window
    EXPECT_EQ(limiter.refusedFor("10.0.0.1"), 0);
    limiter.attempted("10.0.0.1");
    limiter.succeeded("10.0.0.1"); // a success takes back its own attempt only
    EXPECT_EQ(limiter.refusedFor("10.0.0.1"), 0);
    limiter.attempted("10.0.0.1");
    EXPECT_GT(limiter.refusedFor("10.0.0.1"), 0);
}

TEST(Secrets, CompareWholeTexts) {
    EXPECT_TRUE(sameSecret("abc", "abc"));
    EXPECT_FALSE(sameSecret("abc", "abd"));
    EXPECT_FALSE(sameSecret("abc", "ab"));
    EXPECT_FALSE(sameSecret("", "a"));
}

} // namespace
} // namespace webmimic
