// What `ri32db export DATABASE TABLE FILE` writes to: FILE with its symbolic links followed. A regular
// file (or none) is replaced as a whole; a FIFO or a character device is written into; anything else
// is refused.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace ri32db {

struct ExportTarget {
    enum class Kind {
        Replace, // a regular file or none: FILE.part is written and renamed over it
        Stream,  // a FIFO or a character device: written directly
    };
    std::string path; // with every link followed
    Kind kind = Kind::Replace;
    mode_t mode = 0666; // Replace: the permission bits to keep (0666 less the umask for a new file)
    bool exists = false;
};

// The target that path names, or empty with the reason in error.
std::optional<ExportTarget> FindExportTarget(const std::string& path, std::string& error);

} // namespace ri32db
