#include "core/ProfileFile.h"
#include "core/AsciiCase.h"
#include "core/WindowsDirectory.h"

#include <cstring>
#include <fstream>
#include <string_view>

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

} // namespace

std::optional<std::string> ResolveProfilePath(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName)
        return std::nullopt;
    if (std::strchr(lpFileName, '/'))
        return std::string(lpFileName);
    const std::optional<std::string> directory = WindowsDirectory();
    if (!directory)
        return std::nullopt;
    return (*directory == "/" ? std::string() : *directory) + "/" + lpFileName;
}

bool ReadProfileFile(const std::string& path, const std::function<bool(const ProfileLine&)>& visit) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::optional<ProfileLine> parsed = ParseLine(line);
        if (parsed && !visit(*parsed))
            break;
    }
    return true;
}

} // namespace core
