// The accounts the server signs in against: the users file, read again whenever it changed on disk
// (so that "webmimic user add|remove" takes effect without a restart). A file that cannot be read or
// holds a bad line lets nobody in until it is mended; sessions of accounts that went or changed role
// end.
#pragma once

#include "Accounts.h"
#include "Sessions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace webmimic {

class AccountBook {
public:
    AccountBook(std::filesystem::path file, SessionTable& sessions)
        : m_file(std::move(file)), m_sessions(sessions) {}

    // Reads the file: "" or the problems, one a line.
    std::string load();
    // The accounts as the file now holds them.
    const std::vector<Account>& current();

private:
    std::filesystem::path m_file;
    SessionTable& m_sessions;
    std::vector<Account> m_accounts;
    std::filesystem::file_time_type m_modified{};
    std::uintmax_t m_size = 0;
    bool m_loaded = false;
};

} // namespace webmimic
