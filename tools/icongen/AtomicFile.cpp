#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace icongen {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::runtime_error writeError(const std::filesystem::path& file, int error) {
    return std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
}

} // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view content) {
    // The process id keeps two generators writing into one directory from sharing a temporary file.
    std::filesystem::path temp = target;
    temp += ".tmp" + std::to_string(::getpid());

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
        throw writeError(target, errno);
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeErrno;
        std::remove(temp.c_str());
        throw writeError(target, error);
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
    }
}

} // namespace icongen
