// A directory of its own for one test under the build tree, removed afterwards, and environment
// settings that hold for one scope.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* pszName, const std::optional<std::string>& value) : m_name(pszName) {
        if (const char* pszOld = std::getenv(pszName))
            m_old = pszOld;
        if (value)
            ::setenv(pszName, value->c_str(), 1);
        else
            ::unsetenv(pszName);
    }
    ~ScopedEnvironment() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
