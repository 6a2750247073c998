#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <platform/Profile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string WindowsDirectory() {
    char buf[4096];
    const UINT n = GetWindowsDirectory(buf, sizeof buf);
    return n == 0 ? std::string("<none>") : std::string(buf, n);
}

TEST(WindowsDirectory, ComesFromWindirOrTheHomeDefault) {
    {
        ScopedEnvironment windir("WINDIR", "/srv/win/");
        EXPECT_EQ(WindowsDirectory(), "/srv/win");
    }
    {
        ScopedEnvironment windir("WINDIR", "");
        ScopedEnvironment home("HOME", "/home/op");
        EXPECT_EQ(WindowsDirectory(), "/home/op/.config/derode");
    }
    {
        ScopedEnvironment windir("WINDIR", std::nullopt);
        ScopedEnvironment home("HOME", std::nullopt);
        EXPECT_EQ(WindowsDirectory(), "<none>");
    }
    ScopedEnvironment windir("WINDIR", "/");
    EXPECT_EQ(WindowsDirectory(), "/");
}

TEST(WindowsDirectory, SmallBufferGetsTheSizeNeeded) {
    ScopedEnvironment windir("WINDIR", "/opt/w");
    char buf[6] = "xxxxx";
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 7u); // 6 characters and the NUL
    EXPECT_STREQ(buf, "xxxxx");
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), 7u);
    char fits[7];
    EXPECT_EQ(GetWindowsDirectory(fits, sizeof fits), 6u);
    EXPECT_STREQ(fits, "/opt/w");
}

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() : m_windir("WINDIR", dir.Path().c_str()) {}

    std::string Get(const char* section, const char* key, const char* def = "<default>",
                    const char* file = "VIZU.INI", DWORD size = 256) {
        std::string buf(size, '\x7f');
        const DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file);
        EXPECT_EQ(buf[n], '\0');
        return buf.substr(0, n);
    }

    TempDir dir;
    ScopedEnvironment m_windir;
};

TEST_F(ProfileTest, ValuesAreFoundWithThePlatformsRules) {
    dir.Write("VIZU.INI", "; settings\r\n"
                          "orphan=before any section\r\n"
                          "[VEZEdoz]\r\n"
                          "TxtMode=1\r\n"
                          "  Spaced Key  =   spaced value  \r\n"
                          "dq=\"  quoted  \"\r\n"
                          "sq='single'\r\n"
                          "mixed=\"not closed'\r\n"
                          "lone=\"\r\n"
                          "inner=a \"b\" c\r\n"
                          "equals=a=b=c\r\n"
                          "empty=\r\n"
                          "no equals sign here\r\n"
                          ";TxtMode=commented\r\n"
                          "TxtMode=second\r\n"
                          "[ Install ]\n"
                          "QOApplPicDir=d:\\pics\\\n"
                          "[vezedoz]\n"
                          "late=in a repeated section\n"
                          "[Tail]\n"
                          "last=no newline at the end");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"VEZEdoz", "TxtMode", "1"},
        {"vezedoz", "TXTMODE", "1"},               // names ignore case; the first key counts
        {"VEZEdoz", "Spaced Key", "spaced value"}, // blanks around names and values dropped
        {"VEZEdoz", "dq", "  quoted  "},           // one pair of quotes removed, blanks inside kept
        {"VEZEdoz", "sq", "single"},
        {"VEZEdoz", "mixed", "\"not closed'"}, // quotes that do not pair stay
        {"VEZEdoz", "lone", "\""},
        {"VEZEdoz", "inner", "a \"b\" c"},
        {"VEZEdoz", "equals", "a=b=c"},
        {"VEZEdoz", "empty", ""}, // present but empty: not the default
        {"VEZEdoz", "no equals sign here", "<default>"},
        {"VEZEdoz", "late", "<default>"}, // only the first section of a name counts
        {"Install", "QOApplPicDir", "d:\\pics\\"},
        {"Tail", "last", "no newline at the end"},
        {"", "orphan", "<default>"},
        {"Missing", "TxtMode", "<default>"},
        {"VEZEdoz", "Missing", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, DefaultsForMissingFilesAndNullDefaults) {
    EXPECT_EQ(Get("Install", "QOApplPicDir", "c:\\vad\\VeDoduru\\"), "c:\\vad\\VeDoduru\\");
    EXPECT_EQ(Get("Install", "QOApplPicDir", nullptr), "");
    EXPECT_EQ(Get("Install", "QOApplPicDir", "trailing  \t "), "trailing"); // blanks dropped
    EXPECT_EQ(Get("Install", "x", "d", nullptr), "d");
    EXPECT_EQ(Get("Install", "x", "d", ""), "d");
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 0, "VIZU.INI"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", -7, "VIZU.INI"), static_cast<UINT>(-7));
}

TEST_F(ProfileTest, FileNamesAreMatchedAsGiven) {
    const std::string elsewhere = TempDir().Path().string(); // removed again: a directory without the file
    dir.Write("VIZU.INI", "[s]\nk=windows directory\n");
    dir.Write("other.ini", "[s]\nk=full path\n");
    EXPECT_EQ(Get("s", "k", "d", "VIZU.INI"), "windows directory");
    EXPECT_EQ(Get("s", "k", "d", "vizu.ini"), "d"); // no case-insensitive search
    EXPECT_EQ(Get("s", "k", "d", dir.File("other.ini").c_str()), "full path");
    EXPECT_EQ(Get("s", "k", "d", "./VIZU.INI"), "d"); // a path is used as given, not in the directory
    ScopedEnvironment windir("WINDIR", elsewhere.c_str());
    EXPECT_EQ(Get("s", "k", "d", "VIZU.INI"), "d");
}

TEST_F(ProfileTest, TruncatesToTheBufferCountingTheNul) {
    dir.Write("VIZU.INI", "[s]\nk=hello\n");
    EXPECT_EQ(Get("s", "k", "", "VIZU.INI", 3), "he");
    EXPECT_EQ(Get("s", "k", "", "VIZU.INI", 5), "hell");
    EXPECT_EQ(Get("s", "k", "", "VIZU.INI", 6), "hello");
    EXPECT_EQ(Get("s", "k", "", "VIZU.INI", 1), "");
    EXPECT_EQ(Get("s", "missing", "default", "VIZU.INI", 4), "def");
    char untouched = 'x';
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", &untouched, 0, "VIZU.INI"), 0u);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 10, "VIZU.INI"), 0u);
}

TEST_F(ProfileTest, NullNamesListSectionsOrKeys) {
    dir.Write("VIZU.INI", "[One]\na=1\nB=2\na=3\n[two]\nc=3\n[ONE]\nd=4\n");
    std::string buf(64, '\x7f');
    DWORD n = GetPrivateProfileString(nullptr, "ignored", "d", buf.data(), 64, "VIZU.INI");
    EXPECT_EQ(buf.substr(0, n + 1), std::string("One\0two\0\0", 9));
    n = GetPrivateProfileString("one", nullptr, "d", buf.data(), 64, "VIZU.INI");
    EXPECT_EQ(buf.substr(0, n + 1), std::string("a\0B\0\0", 5));
    n = GetPrivateProfileString("none", nullptr, "d", buf.data(), 64, "VIZU.INI");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf.substr(0, 2), std::string("\0\0", 2));

    // Cut short: the last name is truncated and two NULs end the buffer.
    n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), 7, "VIZU.INI");
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(buf.substr(0, 7), std::string("One\0t\0\0", 7));
    n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), 2, "VIZU.INI");
    EXPECT_EQ(n, 0u);
    n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), 1, "VIZU.INI");
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');
    n = GetPrivateProfileString(nullptr, nullptr, "", buf.data(), 64, "MISSING.INI");
    EXPECT_EQ(n, 0u);
}

TEST_F(ProfileTest, IntegersAreTheLeadingDecimalNumber) {
    dir.Write("VIZU.INI", "[n]\nplain=42\nspaced=  17  \nneg=-5\nplus=+3\nsuffix=102abc\ntext=abc\nempty=\n"
                          "quoted=\"7\"\nhex=0x10\nsign=-\nbig=4294967297\n");
    struct Case {
        const char* key;
        UINT expected;
    };
    const Case cases[] = {
        {"plain", 42}, {"spaced", 17},  {"neg", static_cast<UINT>(-5)},
        {"plus", 3},   {"suffix", 102}, {"text", 0},
        {"empty", 0},  {"quoted", 7},   {"hex", 0},
        {"sign", 0},   {"big", 1},      {"missing", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("N", c.key, 99, "VIZU.INI"), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "plain", 99, "VIZU.INI"), 99u);
    EXPECT_EQ(GetPrivateProfileInt("n", nullptr, 99, "VIZU.INI"), 99u);
}

TEST_F(ProfileTest, MalformedFilesAreReadSafely) {
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    const std::string content = binary + "\n[s]\n" + binary + "=x\n" + std::string("k=v\0hidden\n", 11) +
                                "long=" + std::string(1 << 20, 'L') +
                                "\n[unclosed\nu=1\n[]\ne=2\n\r\r\n=nokey\nend=" + binary.substr(1);
    dir.Write("VIZU.INI", content);
    EXPECT_EQ(Get("s", "k"), "v"); // a NUL ends the line's text
    EXPECT_EQ(Get("s", "long", "", "VIZU.INI", 8), "LLLLLLL");
    EXPECT_EQ(Get("s", "long", "", "VIZU.INI", (1 << 20) + 1).size(), static_cast<size_t>(1 << 20));
    EXPECT_EQ(Get("unclosed", "u"), "1");
    EXPECT_EQ(Get("", "e"), "2");
    EXPECT_EQ(Get("", ""), "nokey");
    EXPECT_EQ(Get("", "end").substr(0, 4), std::string("\x01\x02\x03\x04", 4));
}

// Whether fn returns true in a child process within the time limit; a child that blocks or runs on is
// killed, so a settings read that waits forever fails the test instead of hanging it.
template <class Fn> bool ReturnsTrueWithin(std::chrono::seconds limit, Fn fn) {
    const pid_t child = fork();
    if (child == 0)
        _exit(fn() ? 0 : 1);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProfileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    // A FIFO that no one writes would block the reader, /dev/zero never ends, a directory has no
    // lines: each counts as a missing file and gives the defaults, at once.
    const std::string file = dir.File("VIZU.INI");
    const auto readsDefaults = [this] {
        return Get("VEZEdoz", "TxtMode", "d") == "d" &&
               GetPrivateProfileInt("VEZEdoz", "TxtMode", 7, "VIZU.INI") == 7;
    };
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(ReturnsTrueWithin(std::chrono::seconds(20), readsDefaults)) << "a FIFO";
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0);
    EXPECT_TRUE(ReturnsTrueWithin(std::chrono::seconds(20), readsDefaults)) << "/dev/zero";
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
    EXPECT_TRUE(readsDefaults()) << "a directory";
    ASSERT_EQ(rmdir(file.c_str()), 0);

    // Up to 4 MiB a file is read; one byte more and it counts as missing.
    const std::string head = "[VEZEdoz]\nTxtMode=1\n;";
    const std::size_t nLimit = std::size_t{4} << 20;
    dir.Write("VIZU.INI", head + std::string(nLimit - head.size() - 1, 'x') + "\n");
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 7, "VIZU.INI"), 1u);
    dir.Write("VIZU.INI", head + std::string(nLimit - head.size(), 'x') + "\n");
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 7, "VIZU.INI"), 7u);
    // A link to a regular file is followed.
    dir.Write("real.ini", "[VEZEdoz]\nTxtMode=3\n");
    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(symlink(dir.File("real.ini").c_str(), file.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 7, "VIZU.INI"), 3u);
}

TEST_F(ProfileTest, EveryReadSeesTheFileAsItIsNow) {
    // Rewritten at once with as many bytes, within one tick of the file system's clock: the time
    // stamps may not change, so a file written just now is read again at every call.
    const std::string file = dir.File("VIZU.INI");
    for (int i = 0; i < 50; ++i) {
        dir.Write("VIZU.INI", "[VEZEdoz]\nTxtMode=" + std::to_string(i % 10) + "\n");
        ASSERT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 99, "VIZU.INI"), static_cast<UINT>(i % 10)) << i;
    }
    // Replaced by another file, removed, and written again.
    dir.Write("next.ini", "[VEZEdoz]\nTxtMode=5\n");
    ASSERT_EQ(rename(dir.File("next.ini").c_str(), file.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 99, "VIZU.INI"), 5u);
    ASSERT_EQ(unlink(file.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 99, "VIZU.INI"), 99u);
    dir.Write("VIZU.INI", "[VEZEdoz]\nTxtMode=6\n");
    EXPECT_EQ(GetPrivateProfileInt("VEZEdoz", "TxtMode", 99, "VIZU.INI"), 6u);
}

} // namespace
