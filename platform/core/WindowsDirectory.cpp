#include <platform/Profile.h>

#include "core/WindowsDirectory.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

const char* NonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

namespace core {

std::optional<std::string> WindowsDirectory() {
    if (const char* windir = NonEmptyEnvironment("WINDIR"))
        return WithoutTrailingSlashes(windir);
    if (const char* home = NonEmptyEnvironment("HOME"))
        return WithoutTrailingSlashes(home) + "/.config/derode";
    return std::nullopt;
}

} // namespace core

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
    const std::optional<std::string> directory = core::WindowsDirectory();
    if (!directory)
        return 0;
    const size_t length = directory->size();
    if (!lpBuffer || uSize < length + 1)
        return static_cast<UINT>(length + 1);
    std::memcpy(lpBuffer, directory->c_str(), length + 1);
    return static_cast<UINT>(length);
}
