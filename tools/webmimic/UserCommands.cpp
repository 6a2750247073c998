/*
 * Carries out one account command on the users file: it reads all accounts, changes the list in
 * memory and writes the whole list back. An error while reading ends the command before anything
 * is written, so accounts that could not be read are not lost by rewriting the rest. Passwords
 * come through readSecretLine, which hides typing only while it waits for the line. Prompts and
 * problems go to err, results to out.
 */
#include "UserCommands.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>

namespace webmimic {
namespace {

// Echo off on a terminal for as long as the object lives.
class NoEcho {
public:
    // For a pipe or file, or when the settings cannot be read, m_active stays false and the
    // destructor leaves the descriptor alone.
    explicit NoEcho(int fd) : m_fd(fd) {
        if (!isatty(fd) || tcgetattr(fd, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // ECHONL still shows the line break, so the next prompt starts on a line of its own.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH discards input typed before the echo went off, so it does not become part of
        // the password.
        m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    // A copy would restore the terminal when it dies, while the other object still counts on the
    // echo being off.
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

int add(const UserCommand& command, std::vector<Account> accounts, std::istream& in, std::ostream& out,
        std::ostream& err) {
    if (findAccount(accounts, command.name)) {
        err << "webmimic user: " << command.name << " exists already (remove it first to change it)\n";
        return 1;
    }
    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::optional<std::string> password =
        readSecretLine(in, STDIN_FILENO, err, "Password for " + command.name + ": ");
    // Only a terminal is asked twice; a pipe supplies a single line, and a second read would find
    // the end of the input.
    if (password && terminal) {
        const std::optional<std::string> again = readSecretLine(in, STDIN_FILENO, err, "Again: ");
        if (!again || *again != *password) {
            err << "webmimic user: the two passwords differ\n";
            return 1;
        }
    }
    if (!password) {
        err << "webmimic user: no password on standard input\n";
        return 1;
    }
    if (std::string problem = checkNewPassword(*password); !problem.empty()) {
        err << "webmimic user: " << problem << "\n";
        return 1;
    }
    Account account{command.name, command.role, hashPassword(*password)};
    std::fill(password->begin(), password->end(), '\0');
    // An empty hash means failure, and is caught before the account joins the list to be written.
    if (account.hash.empty()) {
        err << "webmimic user: cannot hash the password (out of memory?)\n";
        return 1;
    }
    accounts.push_back(std::move(account));
    if (std::string problem = writeAccounts(command.users, accounts); !problem.empty()) {
        err << "webmimic user: " << problem << "\n";
        return 1;
    }
    out << "added " << command.name << " (" << roleName(command.role) << ")\n";
    return 0;
}

} // namespace

std::optional<std::string> readSecretLine(std::istream& in, int fd, std::ostream& err,
                                          const std::string& prompt) {
    const bool terminal = isatty(fd) != 0;
    if (terminal)
        err << prompt << std::flush;
    std::string line;
    {
        // The inner block ends the object, and so brings the echo back, before the line is handed
        // on.
        NoEcho quiet(fd);
        // Fails only when nothing could be read: an empty line gives an empty text, and a last
        // line without a line break still counts.
        if (!std::getline(in, line))
            return std::nullopt;
    }
    // getline drops only the line feed, so "abc" sent with a Windows line end arrives as "abc\r".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

int runUserCommand(const UserCommand& command, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!initCrypto()) {
        err << "webmimic user: libsodium cannot start\n";
        return 1;
    }
    AccountsRead read = readAccounts(command.users);
    if (!read.errors.empty()) {
        for (const std::string& error : read.errors)
            err << "webmimic user: " << error << "\n";
        return 1;
    }
    switch (command.kind) {
    case UserCommand::Kind::Add:
        return add(command, std::move(read.accounts), in, out, err);
    case UserCommand::Kind::Remove: {
        // An unchanged size after the erasing means that no account had the name; the file is then
        // not rewritten.
        const auto before = read.accounts.size();
        std::erase_if(read.accounts, [&](const Account& a) { return a.name == command.name; });
        if (read.accounts.size() == before) {
            err << "webmimic user: no user " << command.name << "\n";
            return 1;
        }
        if (std::string problem = writeAccounts(command.users, read.accounts); !problem.empty()) {
            err << "webmimic user: " << problem << "\n";
            return 1;
        }
        out << "removed " << command.name << "\n";
        return 0;
    }
    case UserCommand::Kind::List:
        for (const Account& account : read.accounts)
            out << account.name << " " << roleName(account.role) << "\n";
        return 0;
    }
    return 1;
}

} // namespace webmimic
