// Settings files kept between reads against reading the file at every call: seeded random sequences
// of changes to a settings file (rewritten in place with as many bytes or another number, replaced by
// another file, removed, turned into a FIFO, a directory or a link), each followed by a read through
// the cache and a read of the file. The cache's clock runs an hour ahead, so that every file counts
// as written long before its reading and is kept; each change in place gives the file a modification
// time of its own, as any change made later than a few seconds after a read does.
#include "TempDir.h"

#include "core/ProfileCache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

namespace {

timespec AnHourAhead() {
    timespec now = core::ProfileCache::RealTime();
    now.tv_sec += 3600;
    return now;
}

std::string Text(const std::shared_ptr<const core::ProfileLines>& lines) {
    if (!lines)
        return "<unreadable>";
    std::string text;
    for (const core::ProfileLine& line : *lines)
        text += std::to_string(line.kind) + line.name + "=" + line.value + ";";
    return text;
}

class Changes {
public:
    Changes(unsigned nSeed, const TempDir& dir) : m_random(nSeed), m_dir(dir), m_file(dir.File("VIZU.INI")) {}

    void Step() {
        const int nChange = Pick(7);
        struct stat status {};
        const bool bDirectory = ::lstat(m_file.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        // Room for the FIFO, the directory or the link; nothing renames over a directory.
        if ((nChange >= 3 && nChange <= 5) || bDirectory || Pick(3) == 0)
            Remove();
        switch (nChange) {
        case 0:
        case 1: { // in place, often with as many bytes as before
            const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK, 0600);
            if (fd < 0) // a FIFO or a directory stands there
                break;
            const std::string content = Content();
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(content.size())), 0);
            ASSERT_EQ(::pwrite(fd, content.data(), content.size(), 0), static_cast<ssize_t>(content.size()));
            const timespec times[2] = {{0, UTIME_OMIT}, {1000000 + m_nStep, m_nStep * 1000}};
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
            break;
        }
        case 2: // replaced by a file of its own
            m_dir.Write("next.ini", Content());
            ASSERT_EQ(::rename(m_dir.File("next.ini").c_str(), m_file.c_str()), 0);
            break;
        case 3:
            ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
            break;
        case 4:
            ASSERT_EQ(::mkdir(m_file.c_str(), 0700), 0);
            break;
        case 5:
            m_dir.Write(m_nStep % 2 ? "a.ini" : "b.ini", Content());
            ASSERT_EQ(::symlink(m_dir.File(m_nStep % 2 ? "a.ini" : "b.ini").c_str(), m_file.c_str()), 0);
            break;
        default: // left as it is, or removed
            break;
        }
        ++m_nStep;
    }
    const std::string& File() const { return m_file; }

private:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // Two templates of fixed length with a digit that changes, and one of another length.
    std::string Content() {
        const std::string digit(1, static_cast<char>('0' + Pick(10)));
        switch (Pick(3)) {
        case 0:
            return "[VEZEdoz]\nTxtMode=" + digit + "\n";
        case 1:
            return "[Install]\nQOApplPicDir=d" + digit + "\n";
        default:
            return "[VEZEdoz]\nTxtMode=" + digit + digit + "\n[Install]\n";
        }
    }
    // Whatever stands at the path.
    void Remove() {
        struct stat status {};
        if (::lstat(m_file.c_str(), &status) != 0)
            return;
        if (S_ISDIR(status.st_mode))
            ::rmdir(m_file.c_str());
        else
            ::unlink(m_file.c_str());
    }

    std::mt19937 m_random;
    const TempDir& m_dir;
    std::string m_file;
    long m_nStep = 0;
};

TEST(ProfileCache, KeptFilesFollowEveryChange) {
    for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
        TempDir dir;
        core::ProfileCache cache(&AnHourAhead);
        Changes changes(nSeed, dir);
        for (int i = 0; i < 200; ++i) {
            changes.Step();
            if (HasFatalFailure())
                return;
            const std::string expected = Text(core::ReadProfileFileUncached(changes.File()));
            ASSERT_EQ(Text(cache.Read(changes.File())), expected) << "seed " << nSeed << ", step " << i;
            ASSERT_EQ(Text(cache.Read(changes.File())), expected) << "seed " << nSeed << ", step " << i;
        }
    }
}

} // namespace
