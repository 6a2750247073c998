#include "ScratchDirectory.h"

#include <cstdio>
#include <cstdlib>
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

} // namespace

ScratchDirectory::ScratchDirectory(const std::string& parent) {
    std::string pattern = (parent.empty() ? ParentDirectory() : parent) + "/derode-fuzz-XXXXXX";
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
