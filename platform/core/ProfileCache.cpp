// A kept file is used again only when the file at its path still has the identity and times it had
// when it was read: device, inode, size, and modification and change times to the nanosecond. The file
// system stamps those times from a clock that may lag by a tick, and some file systems keep only
// seconds (or two), so a change made shortly after a read could leave every one of them as it was. A
// file is therefore kept only once both its times lie more than kRacyWindow before the moment its
// reading began; until then (a file that has just been written) it is read again at every call. After
// that, any change sets the change time to a later moment, which the comparison sees.
#include "core/ProfileCache.h"

#include <sys/stat.h>

#include <atomic>

namespace core {

namespace {

// Longer than the coarsest time stamp of a common file system (two seconds) and any clock tick.
constexpr std::time_t kRacyWindow = 3;
// Settings files are few: a host reads one or two.
constexpr std::size_t kKeptFiles = 8;

std::atomic<bool> s_bUseCache{true};

ProfileCache& ProcessCache() {
    static ProfileCache* pCache = new ProfileCache; // never destroyed: settings may be read at exit
    return *pCache;
}

} // namespace

timespec ProfileCache::RealTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

ProfileCache::Stamp ProfileCache::StampOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool ProfileCache::Same(const Stamp& a, const Stamp& b) {
    const auto same = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.device == b.device && a.inode == b.inode && a.size == b.size && same(a.modified, b.modified) &&
           same(a.changed, b.changed);
}

bool ProfileCache::SettledBefore(const Stamp& stamp, const timespec& moment) {
    const auto settled = [&](const timespec& t) { return t.tv_sec + kRacyWindow < moment.tv_sec; };
    return settled(stamp.modified) && settled(stamp.changed);
}

std::shared_ptr<const ProfileLines> ProfileCache::Read(const std::string& path) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_kept.begin();
    while (it != m_kept.end() && it->path != path)
        ++it;
    if (it != m_kept.end()) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && Same(StampOf(status), it->stamp)) {
            m_kept.splice(m_kept.begin(), m_kept, it);
            return it->lines;
        }
        m_kept.erase(it);
    }
    const timespec started = m_clock();
    struct stat status {};
    std::shared_ptr<const ProfileLines> lines = ReadProfileFileUncached(path, &status);
    const Stamp stamp = StampOf(status);
    if (lines && SettledBefore(stamp, started)) {
        m_kept.push_front(Kept{path, stamp, lines});
        if (m_kept.size() > kKeptFiles)
            m_kept.pop_back();
    }
    return lines;
}

std::shared_ptr<const ProfileLines> ReadProfileFile(const std::string& path) {
    return s_bUseCache ? ProcessCache().Read(path) : ReadProfileFileUncached(path);
}

bool UseProfileCache(bool bUse) {
    return s_bUseCache.exchange(bUse);
}

} // namespace core
