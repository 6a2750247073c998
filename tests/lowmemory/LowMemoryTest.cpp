// The loaders when memory runs out: each scenario runs the probe in a child process under an
// address-space limit, where a file that declares a huge picture, or an image list that keeps
// growing, needs more than there is. Every call ends with its failure value and a reason (or, where
// the picture fits once, with its result); none lets an allocation failure end the process.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Scenario {
    const char* szName;
    const char* szExpected; // a part of the probe's line
};

TEST(LowMemory, LoadersFailWithTheirFailureValueAndAReason) {
    const std::filesystem::path directory =
        std::filesystem::path(DERODE_BINARY_DIR) / "lowmemory-test" / std::to_string(getpid());
    std::filesystem::create_directories(directory);
    const Scenario aScenarios[] = {
        // Scaled to 7 x 5 it needs its decoded pixels once, not a second full-size copy as well.
        {"scaled-bitmap", "ok 7 x 5"},
        {"bitmap", "not enough memory for a bitmap of 16384 x 4096 pixels"},
        // Refused for its size before anything is made for its pixels.
        {"icon-png", "the icon image is 16384 x 4096, its directory entry says 256 x 256"},
        {"png", "not enough memory for a PNG of 16384 x 4096 pixels"},
        {"icon", "failed: last error 8"},
        {"image-list", "failed: last error 8, the list draws"},
    };
    for (const Scenario& s : aScenarios) {
        SCOPED_TRACE(s.szName);
        livetest::ChildProcess::Spec spec;
        spec.argv = {LOWMEMORY_PROBE, s.szName, directory.string()};
        spec.readOutput = true;
        std::string error;
        auto probe = livetest::ChildProcess::start(spec, error);
        ASSERT_TRUE(probe) << error;
        const std::optional<std::string> line = probe->readLine(120s);
        const std::optional<int> status = probe->waitExit(30s);
        ASSERT_TRUE(status) << "the probe did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "the probe ended with status " << *status << " (an allocation failure escaped?)";
        ASSERT_TRUE(line) << "the probe said nothing";
        EXPECT_NE(line->find(s.szExpected), std::string::npos) << *line;
    }
    std::filesystem::remove_all(directory);
}

} // namespace
