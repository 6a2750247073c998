#include "Run.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int exitCode;
    std::string errors;
};

Outcome runWith(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    const int code = icongen::run(views, err);
    return {code, err.str()};
}

class RunTest : public testing::Test {
protected:
    ScratchDir dir;
    std::filesystem::path output = dir.path() / "out.cpp";

    Outcome generate(const std::filesystem::path& manifest) {
        return runWith({"--manifest", manifest.string(), "--output", output.string(), "--table", "g_Table",
                        "--count", "g_TableCount", "--depfile", (dir.path() / "out.d").string(), "--preview",
                        (dir.path() / "sheet.png").string()});
    }
};

} // namespace

TEST_F(RunTest, WritesTableSourceDependenciesAndPreview) {
    const auto map = dir.write("a.txt", "2x1\nK.\n");
    const auto manifest = dir.write("m.res.txt", "ICON 9 a.txt\nSTRING 300 \"Ab\"\n");
    const Outcome outcome = generate(manifest);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;

    const std::string source = readFile(output);
    EXPECT_NE(source.find("#include <platform/Resources.h>"), std::string::npos);
    EXPECT_NE(source.find("extern const PLATFORM_RESOURCE g_Table[] = {"), std::string::npos);
    EXPECT_NE(source.find("{RT_GROUP_ICON, 9, kIcon9, 134},"), std::string::npos) << source;
    EXPECT_NE(source.find("{RT_STRING, 300, kString300, 2},"), std::string::npos);
    EXPECT_NE(source.find("kString300[] = {\n    0x41, 0x62,\n};"), std::string::npos) << source;
    EXPECT_NE(source.find("extern const int g_TableCount = 2;"), std::string::npos);

    EXPECT_EQ(readFile(dir.path() / "out.d"),
              output.string() + ": \\\n  " + manifest.string() + " \\\n  " + map.string() + "\n");
    EXPECT_EQ(readFile(dir.path() / "sheet.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A failed run reports where and why, and leaves the previous output as it was, with no stray files.
TEST_F(RunTest, FailureKeepsPreviousOutputAndLeavesNoTemporaryFile) {
    dir.write("a.txt", "2x1\nK.\n");
    dir.write("out.cpp", "previous");
    const auto manifest = dir.write("m.res.txt", "ICON 9 a.txt\nICON 10 b.txt\n");
    const Outcome outcome = generate(manifest);

    EXPECT_EQ(outcome.exitCode, icongen::kExitInputError);
    EXPECT_EQ(outcome.errors, "icongen: error: " + manifest.string() +
                                  ":2: missing pixel map 'b.txt' (looked for " +
                                  (dir.path() / "b.txt").string() + ")\n");
    EXPECT_EQ(readFile(output), "previous");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "m.res.txt", "out.cpp"}));
}

TEST_F(RunTest, UnwritableOutputIsAnErrorWithTheReason) {
    dir.write("a.txt", "1x1\nK\n");
    const auto manifest = dir.write("m.res.txt", "ICON 9 a.txt\n");
    output = dir.path() / "no-such-dir" / "out.cpp";
    const Outcome outcome = generate(manifest);
    EXPECT_EQ(outcome.exitCode, icongen::kExitInputError);
    EXPECT_NE(outcome.errors.find("cannot write"), std::string::npos) << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-such-dir"));
}

TEST(RunUsage, BadCommandLinesAreRefusedWithUsage) {
    const std::vector<std::vector<std::string>> lines{
        {},
        {"--manifest", "m", "--output", "o", "--table", "t"},
        {"--manifest", "m", "--output", "o", "--table", "t", "--count"},
        {"--manifest", "m", "--output", "o", "--table", "t", "--count", "c", "--colour", "x"},
        {"--manifest", "m", "--output", "o", "--table", "9t", "--count", "c"},
        {"--manifest", "m", "--output", "o", "--table", "t", "--count", "c-d"},
    };
    for (const auto& line : lines) {
        const Outcome outcome = runWith(line);
        EXPECT_EQ(outcome.exitCode, icongen::kExitUsage) << outcome.errors;
        EXPECT_EQ(outcome.errors.rfind("icongen: ", 0), 0u);
    }
}
