// The mimics a browser may ask for: the names of table MIMIC in the plant database (read again when
// older than a few seconds, so that a mimic added meanwhile shows up). Names are in the platform's
// code page in the database and UTF-8 in URLs and JSON.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webmimic {

class MimicCatalog {
public:
    virtual ~MimicCatalog() = default;
    // The names in the code page, in key order.
    virtual std::vector<std::string> names() = 0;
    // The code-page name whose UTF-8 form is utf8Name, or nothing for an unknown mimic.
    std::optional<std::string> find(std::string_view utf8Name);
};

class DatabaseCatalog : public MimicCatalog {
public:
    explicit DatabaseCatalog(std::filesystem::path database) : m_database(std::move(database)) {}
    std::vector<std::string> names() override;

private:
    std::filesystem::path m_database;
    std::vector<std::string> m_names;
    std::chrono::steady_clock::time_point m_read;
    bool m_valid = false;
};

} // namespace webmimic
