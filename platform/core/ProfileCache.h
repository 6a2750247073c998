// Settings files kept between reads while they stay as they were, so that a host that asks for a
// setting at every step reads the file only when it changed.
#pragma once

#include "core/ProfileFile.h"

#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace core {

class ProfileCache {
public:
    // When a read begins: the real time, unless a test gives another clock.
    using Clock = timespec (*)();
    static timespec RealTime();

    explicit ProfileCache(Clock clock = &RealTime) : m_clock(clock) {}

    // The file as it is now (ReadProfileFileUncached), from the kept copy while the file is unchanged.
    std::shared_ptr<const ProfileLines> Read(const std::string& path);

private:
    // What tells one state of a file from another.
    struct Stamp {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
    };
    struct Kept {
        std::string path;
        Stamp stamp;
        std::shared_ptr<const ProfileLines> lines;
    };
    static Stamp StampOf(const struct stat& status);
    static bool Same(const Stamp& a, const Stamp& b);
    static bool SettledBefore(const Stamp& stamp, const timespec& moment);

    Clock m_clock;
    std::mutex m_mutex;
    std::list<Kept> m_kept; // most recently used first
};

// The settings file through the process's cache, or read at every call while the cache is switched
// off (UseProfileCache, for the tests that compare the two); the previous setting.
std::shared_ptr<const ProfileLines> ReadProfileFile(const std::string& path);
bool UseProfileCache(bool bUse);

} // namespace core
