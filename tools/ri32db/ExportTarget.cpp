#include "ExportTarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ri32db {
namespace {

constexpr int kMaxLinks = 40; // as many as the kernel follows in one path

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

} // namespace

std::optional<ExportTarget> FindExportTarget(const std::string& path, std::string& error) {
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return ExportTarget{current.string(), ExportTarget::Kind::Replace, 0666, false};
            }
            error = "cannot export to " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (S_ISREG(info.st_mode)) {
            return ExportTarget{current.string(), ExportTarget::Kind::Replace, info.st_mode & 0777, true};
        }
        if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
            return ExportTarget{current.string(), ExportTarget::Kind::Stream, 0, true};
        }
        if (!S_ISLNK(info.st_mode)) {
            error = "cannot export to " + path + ": it is " + KindName(info.st_mode) +
                    "; give a regular file, a FIFO or a character device";
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
        if (ec || links == kMaxLinks) {
            error = "cannot export to " + path + ": " + (ec ? ec.message() : std::strerror(ELOOP));
            return std::nullopt;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

} // namespace ri32db
