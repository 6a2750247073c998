// An environment variable set (or, with nullopt, unset) for one scope, and restored afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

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
