#include "ScratchDirectory.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fuzz {

namespace {

std::string ParentDirectory() {
    for (const char* variable : {"DERODE_FUZZ_SCRATCH", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "/tmp";
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz scratch directory: %s\n", what.c_str());
    std::abort();
}

// Short: the picture directory inside one must fit the library's 30-character setting.
constexpr const char* kPrefix = "dfz-";

// Directories of fuzz processes that ended without cleaning up (a crash, a timeout), recognised by
// the process id in their name.
void RemoveLeftovers(const std::string& directory) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        const long nPid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
        if (nPid > 0 && kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

} // namespace

ScratchDirectory::ScratchDirectory(const std::string& parent) {
    const std::string directory = parent.empty() ? ParentDirectory() : parent;
    RemoveLeftovers(directory);
    std::string pattern = directory + "/" + kPrefix + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        Fail("cannot make a directory like " + pattern);
    m_path = std::string(buffer.data()) + "/";
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchDirectory::WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
        Fail("cannot write " + PathOf(name));
}

void ScratchDirectory::RemoveFile(const std::string& name) const {
    std::error_code ignored;
    std::filesystem::remove(PathOf(name), ignored);
}

} // namespace fuzz
