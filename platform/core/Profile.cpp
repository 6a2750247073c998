#include <platform/Profile.h>

#include "core/AsciiCase.h"
#include "core/ProfileCache.h"
#include "core/WindowsDirectory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using core::ProfileLine;

// The file a profile function reads: a name without '/' lies in the Windows directory. None for a
// null or empty name, or a bare name without a Windows directory.
std::optional<std::string> ResolveProfilePath(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName)
        return std::nullopt;
    if (std::strchr(lpFileName, '/'))
        return std::string(lpFileName);
    const std::optional<std::string> directory = core::WindowsDirectory();
    if (!directory)
        return std::nullopt;
    return (*directory == "/" ? std::string() : *directory) + "/" + lpFileName;
}

// Hands every entry of the first section of the name to onEntry, until it returns false or the
// section ends.
template <class OnEntry>
void ReadFirstSection(const std::string& path, const char* section, OnEntry onEntry) {
    const std::shared_ptr<const core::ProfileLines> lines = core::ReadProfileFile(path);
    if (!lines)
        return;
    bool inSection = false;
    for (const ProfileLine& line : *lines) {
        if (line.kind == ProfileLine::Section) {
            if (inSection)
                return; // the first section of the name has ended
            inSection = core::EqualNoCase(line.name, section);
        } else if (inSection && !onEntry(line)) {
            return;
        }
    }
}

// The value of the first key of the name in the first section of the name.
std::optional<std::string> FindValue(const std::string& path, const char* section, const char* key) {
    std::optional<std::string> found;
    ReadFirstSection(path, section, [&](const ProfileLine& line) {
        if (!core::EqualNoCase(line.name, key))
            return true;
        found = line.value;
        return false;
    });
    return found;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return core::EqualNoCase(n, name); });
    if (!known)
        names.push_back(name);
}

std::vector<std::string> SectionNames(const std::string& path) {
    std::vector<std::string> names;
    if (const std::shared_ptr<const core::ProfileLines> lines = core::ReadProfileFile(path))
        for (const ProfileLine& line : *lines)
            if (line.kind == ProfileLine::Section)
                AddOnce(names, line.name);
    return names;
}

std::vector<std::string> KeyNames(const std::string& path, const char* section) {
    std::vector<std::string> names;
    ReadFirstSection(path, section, [&](const ProfileLine& line) {
        AddOnce(names, line.name);
        return true;
    });
    return names;
}

DWORD CopyText(const std::string& text, LPSTR buffer, DWORD nSize) {
    const DWORD copied = static_cast<DWORD>(std::min<size_t>(text.size(), nSize - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

// Names, each NUL-terminated, and one more NUL; cut short with two NULs when they do not fit.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD nSize) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 <= nSize) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (nSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), nSize - 2);
    buffer[nSize - 2] = '\0';
    buffer[nSize - 1] = '\0';
    return nSize - 2;
}

std::string DefaultText(LPCSTR lpDefault) {
    std::string text = lpDefault ? lpDefault : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    const std::optional<std::string> path = ResolveProfilePath(lpFileName);
    if (!path || !lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    const std::optional<std::string> value = FindValue(*path, lpAppName, lpKeyName);
    if (!value)
        return static_cast<UINT>(nDefault);
    // Unsigned arithmetic wraps where a signed overflow would be undefined.
    size_t i = 0;
    const bool negative = i < value->size() && (*value)[i] == '-';
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+'))
        ++i;
    UINT result = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        result = result * 10u + static_cast<UINT>((*value)[i] - '0');
    return negative ? 0u - result : result;
}

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName) {
    if (!lpReturnedString || nSize == 0)
        return 0;
    const std::optional<std::string> path = ResolveProfilePath(lpFileName);
    if (!lpAppName)
        return CopyList(path ? SectionNames(*path) : std::vector<std::string>(), lpReturnedString, nSize);
    if (!lpKeyName)
        return CopyList(path ? KeyNames(*path, lpAppName) : std::vector<std::string>(), lpReturnedString,
                        nSize);
    const std::optional<std::string> value = path ? FindValue(*path, lpAppName, lpKeyName) : std::nullopt;
    return CopyText(value ? *value : DefaultText(lpDefault), lpReturnedString, nSize);
}

BOOL PlatformUseProfileCache(BOOL bUse) {
    return core::UseProfileCache(bUse != FALSE) ? TRUE : FALSE;
}
