// A directory of its own for one test under the build tree, removed afterwards, and environment
// settings that hold for one scope.
#pragma once

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class TestDirectory {
public:
    TestDirectory() {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::path(DERODE_BINARY_DIR) / "derode-test-dirs" /
                 (std::string(pInfo->test_suite_name()) + "." + pInfo->name());
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path with a trailing separator, as the library's directory settings take it.
    std::string Prefix() const { return m_path.string() + "/"; }
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string file = (m_path / name).string();
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path m_path;
};
