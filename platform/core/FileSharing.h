// The share modes of the files this process holds open through CFile, enforced with the
// platform's rules because the file system here has none.
#pragma once

#include <sys/types.h>

namespace platform_detail {

// One open of a file: what it accesses and what it lets other opens of the file access.
struct FileShare {
    dev_t device;
    ino_t inode;
    bool reads;
    bool writes;
    bool sharesRead;
    bool sharesWrite;
};

} // namespace platform_detail

namespace core {

// Registers an open of the file; null when it conflicts with an open already there: it asks for
// access that one denies, or denies access that one has.
platform_detail::FileShare* AcquireFileShare(const platform_detail::FileShare& wanted);
void ReleaseFileShare(platform_detail::FileShare* share);

} // namespace core
