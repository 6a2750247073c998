// Reading settings files in the private-profile format: the file's section headers and entries.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct stat;

namespace core {

struct ProfileLine {
    enum Kind { Section, Entry } kind;
    std::string name;  // section or key name, blanks dropped
    std::string value; // entries: blanks and one pair of quotes dropped
};

using ProfileLines = std::vector<ProfileLine>;

// A settings file longer than this counts as unreadable, as a missing one does.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{4} << 20;

// The section headers and entries of the file, in file order; null when the file cannot be read:
// missing, not a regular file (a FIFO, a device, a directory: nothing waits for a writer or reads
// without end), or longer than kMaxProfileFileBytes. With pStatus, the file's status as it was
// opened.
std::shared_ptr<const ProfileLines> ReadProfileFileUncached(const std::string& path,
                                                            struct stat* pStatus = nullptr);

} // namespace core
