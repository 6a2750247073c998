// Settings files: read only when they are regular files of a bounded size, and parsed into lines.
#include "core/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

// Null when the line is blank, a comment, or neither a section header nor an entry.
std::optional<ProfileLine> ParseLine(std::string_view line) {
    // A NUL ends the text a caller can see anyway; CR is the rest of a CR LF ending.
    line = line.substr(0, line.find('\0'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == ';')
        return std::nullopt;
    if (line.front() == '[') {
        std::string_view name = line.substr(1);
        name = name.substr(0, name.find(']'));
        return ProfileLine{ProfileLine::Section, std::string(Trimmed(name)), {}};
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return ProfileLine{ProfileLine::Entry, std::string(Trimmed(line.substr(0, equals))),
                       std::string(Unquoted(Trimmed(line.substr(equals + 1))))};
}

std::shared_ptr<const ProfileLines> Parse(std::string_view text) {
    auto lines = std::make_shared<ProfileLines>();
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (std::optional<ProfileLine> parsed = ParseLine(text.substr(0, end)))
            lines->push_back(std::move(*parsed));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Up to kMaxProfileFileBytes + 1 bytes of a regular file, with its status as it was opened; nothing
// for any other kind of file. Opened without waiting, so a FIFO without a writer does not block.
std::optional<std::string> ReadRegularFile(const std::string& path, struct stat& status) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > kMaxProfileFileBytes)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t nRead = 0;
    // One byte more than the status gave, so that a file that grew past the limit meanwhile is seen.
    while (nRead < text.size()) {
        const ssize_t n = ::read(file.get(), text.data() + nRead, text.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        nRead += static_cast<std::size_t>(n);
        if (nRead == text.size() && nRead <= kMaxProfileFileBytes)
            text.resize(std::min(text.size() * 2, kMaxProfileFileBytes + 1));
    }
    if (nRead > kMaxProfileFileBytes)
        return std::nullopt;
    text.resize(nRead);
    return text;
}

} // namespace

std::shared_ptr<const ProfileLines> ReadProfileFileUncached(const std::string& path, struct stat* pStatus) {
    struct stat status {};
    const std::optional<std::string> text = ReadRegularFile(path, status);
    if (pStatus)
        *pStatus = status;
    return text ? Parse(*text) : nullptr;
}

} // namespace core
