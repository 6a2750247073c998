/*
 * Answers which mimics exist from a short-lived copy of the database's names, comparing in the
 * code page.
 */
#include "MimicCatalog.h"

#include "MimicTables.h"

#include "CodePage.h"

#include <iostream>

namespace webmimic {
namespace {

constexpr auto kFresh = std::chrono::seconds(2);

} // namespace

std::optional<std::string> MimicCatalog::find(std::string_view utf8Name) {
    const ri32db::Cp1252Conversion name = ri32db::Cp1252FromUtf8(utf8Name);
    if (!name.ok())
        return std::nullopt;
    for (const std::string& known : names())
        if (known == name.text)
            return known;
    return std::nullopt;
}

std::vector<std::string> DatabaseCatalog::names() {
    const auto now = std::chrono::steady_clock::now();
    // m_valid forces the first read. A list 1.9 seconds old is reused, one of 2 seconds is read
    // again.
    if (m_valid && now - m_read < kFresh)
        return m_names;
    mimic::NamesRead read = mimic::readMimicNames(m_database);
    for (const std::string& error : read.errors)
        std::cerr << "webmimic: " << error << "\n";
    // After an error the list is empty, and that too is kept until kFresh has passed.
    m_names = read.errors.empty() ? std::move(read.names) : std::vector<std::string>{};
    m_read = now;
    m_valid = true;
    return m_names;
}

} // namespace webmimic
