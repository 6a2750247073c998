// The web host's accounts: a users file of lines "NAME:ROLE:HASH", the hash an Argon2id string of
// libsodium (which holds its own salt and cost). There is no built-in account: a server whose file
// holds none lets nobody in. The file is replaced as a whole (a temporary file renamed over it), so
// a failed write leaves the old one, and it is made readable by its owner only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace webmimic {

enum class Role { Viewer, Operator };

std::string_view roleName(Role role);
std::optional<Role> parseRole(std::string_view text);

struct Account {
    std::string name;
    Role role = Role::Viewer;
    std::string hash;
};

// "" or why the text cannot be a user name: 1 to 32 characters of letters, digits, '.', '_' and '-'.
std::string checkUserName(std::string_view name);
// "" or why the text cannot be a password: 8 to 1024 bytes, no line break.
std::string checkNewPassword(std::string_view password);

// libsodium must be initialised once before any of the below: false when it cannot be.
bool initCrypto();
// The Argon2id hash string of a password; empty when libsodium cannot make it (out of memory).
std::string hashPassword(std::string_view password);
// True when password matches the hash string (false for a string that is no hash).
bool verifyPassword(const std::string& hash, std::string_view password);

struct AccountsRead {
    std::vector<Account> accounts;
    std::vector<std::string> errors; // "FILE:LINE: reason"; then accounts is not to be used
};

// A missing file reads as no accounts.
AccountsRead readAccounts(const std::filesystem::path& file);
// "" or why the file could not be written (then the old file stands).
std::string writeAccounts(const std::filesystem::path& file, const std::vector<Account>& accounts);

const Account* findAccount(const std::vector<Account>& accounts, std::string_view name);

} // namespace webmimic
