/*
 * Turns the users file into accounts and back, and makes and checks the password hashes in it.
 * readAccounts passes each line that holds an entry to parseLine, which applies the same name and
 * role checks that callers can use, and it gathers the problems by line instead of stopping at the
 * first. writeAccounts goes the other way, through a temporary file. The checks return an empty
 * string for success and a reason otherwise. initCrypto has to succeed before hashPassword or
 * verifyPassword is called.
 */
#include "Accounts.h"

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace webmimic {
namespace {

constexpr std::size_t kMaxUserName = 32;
constexpr std::size_t kMinPassword = 8;
constexpr std::size_t kMaxPassword = 1024;
constexpr char kHashPrefix[] = "$argon2id$";
constexpr char kHeader[] =
    "# webmimic users: NAME:ROLE:HASH (an Argon2id hash; webmimic user add|remove|list)\n";

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string parseLine(const std::string& line, Account& account) {
    const std::size_t first = line.find(':');
    // Without a first colon second becomes npos too, so one test covers both cases. In
    // "ann:viewer:HASH" first is 3 and second is 10, which makes the role the 6 characters from
    // position 4.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos)
        return "not of the form NAME:ROLE:HASH";
    account.name = line.substr(0, first);
    if (std::string problem = checkUserName(account.name); !problem.empty())
        return problem;
    const std::optional<Role> role = parseRole(std::string_view(line).substr(first + 1, second - first - 1));
    if (!role)
        return "the role is neither viewer nor operator";
    account.role = *role;
    account.hash = line.substr(second + 1);
    // crypto_pwhash_STRBYTES counts the closing null, so a stored string has to be shorter than
    // it.
    if (account.hash.rfind(kHashPrefix, 0) != 0 || account.hash.size() >= crypto_pwhash_STRBYTES)
        return "the password is not stored as an Argon2id hash";
    return "";
}

// Writes all of text to fd: "" or the reason.
std::string writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text: done moves on by what went out and the loop offers
        // the rest. A call interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::strerror(errno);
        done += static_cast<std::size_t>(n);
    }
    return "";
}

} // namespace

std::string_view roleName(Role role) {
    return role == Role::Operator ? "operator" : "viewer";
}

std::optional<Role> parseRole(std::string_view text) {
    if (text == "viewer")
        return Role::Viewer;
    if (text == "operator")
        return Role::Operator;
    return std::nullopt;
}

std::string checkUserName(std::string_view name) {
    if (name.empty() || name.size() > kMaxUserName)
        return "a user name has 1 to " + std::to_string(kMaxUserName) + " characters";
    for (const char c : name)
        if (!nameCharacter(c))
            return "a user name has only letters, digits, '.', '_' and '-'";
    return "";
}

std::string checkNewPassword(std::string_view password) {
    if (password.size() < kMinPassword)
        return "a password has at least " + std::to_string(kMinPassword) + " characters";
    if (password.size() > kMaxPassword)
        return "a password has at most " + std::to_string(kMaxPassword) + " bytes";
    if (password.find_first_of("\r\n") != std::string_view::npos)
        return "a password has no line break";
    return "";
}

bool initCrypto() {
    // sodium_init gives 1 when the library is already initialised, so a repeated call counts as
    // success too.
    return sodium_init() >= 0;
}

std::string hashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    // The limits and the salt become part of the string and verification reads them from there, so
    // other limits here would leave stored hashes usable.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return "";
    return out;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    // These cheap tests come first, so a string of another form or an overlong password costs no
    // hashing.
    if (hash.rfind(kHashPrefix, 0) != 0 || hash.size() >= crypto_pwhash_STRBYTES ||
        password.size() > kMaxPassword)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

AccountsRead readAccounts(const std::filesystem::path& file) {
    AccountsRead read;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return read;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        read.errors.push_back(file.string() + ": cannot be read");
        return read;
    }
    std::string line;
    // number counts comments and blank lines too, so an error names the line that an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // Lines may end in CRLF; the \r would otherwise become part of the hash.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        Account account;
        std::string problem = parseLine(line, account);
        // Only entries accepted so far are compared, so of two equal names the later one is
        // reported. Case matters: "Ann" and "ann" are two users.
        if (problem.empty() && findAccount(read.accounts, account.name))
            problem = "user " + account.name + " appears twice";
        if (!problem.empty())
            read.errors.push_back(file.string() + ":" + std::to_string(number) + ": " + problem);
        else
            read.accounts.push_back(std::move(account));
    }
    return read;
}

std::string writeAccounts(const std::filesystem::path& file, const std::vector<Account>& accounts) {
    std::string text = kHeader;
    for (const Account& account : accounts)
        text += account.name + ":" + std::string(roleName(account.role)) + ":" + account.hash + "\n";
    // The temporary file lies in the same directory because rename cannot cross file systems.
    // mkstemp writes the final name into this string, and the rename below needs it.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot write a file beside " + file.string() + ": " + std::strerror(errno);
    std::string problem = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? writeAll(fd, text) : std::strerror(errno);
    // The text is forced to disk before the rename; otherwise a crash could leave the users file's
    // name on incomplete content.
    if (problem.empty() && ::fsync(fd) != 0)
        problem = std::strerror(errno);
    // The descriptor is closed after a failure as well, and the first problem is the one reported.
    if (::close(fd) != 0 && problem.empty())
        problem = std::strerror(errno);
    if (problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
        problem = std::strerror(errno);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return "cannot write " + file.string() + ": " + problem;
    }
    return "";
}

// The pointer leads into the vector, so it holds only until that is changed or destroyed.
const Account* findAccount(const std::vector<Account>& accounts, std::string_view name) {
    for (const Account& account : accounts)
        if (account.name == name)
            return &account;
    return nullptr;
}

} // namespace webmimic
