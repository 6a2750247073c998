/*
 * Serves the accounts of the users file from memory; current reads the file again when its time or
 * size differs from the last load, and each load passes its list to the session table.
 */
#include "AccountBook.h"

#include <iostream>

namespace webmimic {

std::string AccountBook::load() {
    std::error_code ec;
    // Noted before the read, so a change made meanwhile can still show at the next check.
    m_modified = std::filesystem::last_write_time(m_file, ec);
    m_size = ec ? 0 : std::filesystem::file_size(m_file, ec);
    m_loaded = true;
    AccountsRead read = readAccounts(m_file);
    std::string problems;
    for (const std::string& error : read.errors)
        problems += (problems.empty() ? "" : "\n") + error;
    // One problem drops every account, so keepOnly then gets an empty list.
    m_accounts = problems.empty() ? std::move(read.accounts) : std::vector<Account>{};
    m_sessions.keepOnly(m_accounts);
    return problems;
}

const std::vector<Account>& AccountBook::current() {
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(m_file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(m_file, ec);
    if (!m_loaded || modified != m_modified || size != m_size)
        if (std::string problems = load(); !problems.empty())
            std::cerr << "webmimic: nobody can sign in until the users file is mended:\n" << problems << "\n";
    return m_accounts;
}

} // namespace webmimic
