#include "DatabasePath.h"

#include <platform/Profile.h>

#include <cstdlib>
#include <vector>

namespace ri32 {
namespace {

std::string WindowsDirectory() {
    std::vector<char> buffer(260);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const UINT length = GetWindowsDirectory(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(length + 1); // the directory did not fit; length is the room it needs
    }
    return {};
}

} // namespace

std::string DatabasePath() {
    const char* setting = std::getenv(kDatabaseVariable);
    if (setting != nullptr && *setting != '\0') {
        return setting;
    }
    std::string dir = WindowsDirectory();
    if (dir.empty()) {
        return {};
    }
    if (dir.back() != '/') {
        dir += '/';
    }
    return dir + kDefaultDatabaseName;
}

} // namespace ri32
