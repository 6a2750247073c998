// Reading settings files in the private-profile format, line by line.
#pragma once

#include <platform/WinTypes.h>

#include <functional>
#include <optional>
#include <string>

namespace core {

struct ProfileLine {
    enum Kind { Section, Entry } kind;
    std::string name;  // section or key name, blanks dropped
    std::string value; // entries: blanks and one pair of quotes dropped
};

// The file a profile function reads: a name without '/' lies in the Windows directory. None for a
// null or empty name, or a bare name without a Windows directory.
std::optional<std::string> ResolveProfilePath(LPCSTR lpFileName);

// Hands each section header and entry of the file to visit until it returns false. False when the
// file cannot be opened.
bool ReadProfileFile(const std::string& path, const std::function<bool(const ProfileLine&)>& visit);

} // namespace core
