// The two settings of "VIZU.INI", read from the Windows directory, with their defaults.
#include "TestDirectory.h"

#include <Settings.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Settings, DefaultsWithoutASettingsFile) {
    TestDirectory dir;
    const ScopedEnvironment windir("WINDIR", dir.Path().string());
    EXPECT_EQ(ReadTxtMode(), 0);
    EXPECT_EQ(ReadApplPicDir(), "c:\\vad\\VeDoduru\\");
}

struct SettingsCase {
    const char* content;
    int nTxtMode;
    const char* pszApplPicDir;
};

TEST(Settings, ValuesFromTheSettingsFile) {
    const SettingsCase cases[] = {
        {"[VEZEdoz]\nTxtMode=1\n[Install]\nQOApplPicDir=d:\\pics\\\n", 1, "d:\\pics\\"},
        // Section and key names without regard to case; another section's keys do not count.
        {"[vezedoz]\r\ntxtmode=7\r\n[Other]\r\nQOApplPicDir=x\r\n", 7, "c:\\vad\\VeDoduru\\"},
        {"[VEZEdoz]\nTxtMode=no\n[Install]\nQOApplPicDir=\n", 0, ""}, // an empty value is a value
        {"[Install]\nQOApplPicDir=/srv/pictures/\n", 0, "/srv/pictures/"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.content);
        TestDirectory dir;
        dir.Write("VIZU.INI", c.content);
        const ScopedEnvironment windir("WINDIR", dir.Path().string());
        EXPECT_EQ(ReadTxtMode(), c.nTxtMode);
        EXPECT_EQ(ReadApplPicDir(), c.pszApplPicDir);
    }
}

TEST(Settings, ThePictureDirectoryKeepsTwentyNineCharacters) {
    TestDirectory dir;
    dir.Write("VIZU.INI", "[Install]\nQOApplPicDir=" + std::string(40, 'd') + "\n");
    const ScopedEnvironment windir("WINDIR", dir.Path().string());
    EXPECT_EQ(ReadApplPicDir(), std::string(29, 'd').c_str());
}

} // namespace
