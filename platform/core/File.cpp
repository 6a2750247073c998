#include <platform/File.h>

#include "core/FileSharing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

constexpr UINT kFileNull = static_cast<UINT>(CFile::hFileNull);

struct Access {
    int openFlags;
    bool reads;
    bool writes;
};

std::optional<Access> AccessOf(UINT nOpenFlags) {
    switch (nOpenFlags & 0x3) {
    case CFile::modeRead:
        return Access{O_RDONLY, true, false};
    case CFile::modeWrite:
        return Access{O_WRONLY, false, true};
    case CFile::modeReadWrite:
        return Access{O_RDWR, true, true};
    default:
        return std::nullopt;
    }
}

struct Sharing {
    bool read;
    bool write;
};

std::optional<Sharing> SharingOf(UINT nOpenFlags) {
    switch (nOpenFlags & 0x70) {
    case CFile::shareCompat: // the platform treats compatibility mode as exclusive
    case CFile::shareExclusive:
        return Sharing{false, false};
    case CFile::shareDenyWrite:
        return Sharing{true, false};
    case CFile::shareDenyRead:
        return Sharing{false, true};
    case CFile::shareDenyNone:
        return Sharing{true, true};
    default:
        return std::nullopt;
    }
}

std::string AbsolutePath(const char* name) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    return ec ? std::string(name) : absolute.lexically_normal().string();
}

// The platform tells a missing file from a missing directory on its path.
bool DirectoryMissing(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    return !parent.empty() && !std::filesystem::is_directory(parent, ec);
}

} // namespace

CFile::CFile() : m_hFile(kFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile() {
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    if (m_hFile != kFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    const auto fail = [pError](int cause, LONG lOsError, const std::string& path) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = lOsError;
            pError->m_strFileName = path.c_str();
        }
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName)
        return fail(CFileException::badPath, -1, "");
    const std::string path = AbsolutePath(lpszFileName);
    const std::optional<Access> access = AccessOf(nOpenFlags);
    const std::optional<Sharing> sharing = SharingOf(nOpenFlags);
    if (!access || !sharing)
        return fail(CFileException::genericException, -1, path);

    // Non-blocking, so that opening a pipe cannot hang; only regular files are kept.
    int flags = access->openFlags | O_CLOEXEC | O_NONBLOCK;
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        const int cause = (err == ENOENT && DirectoryMissing(path)) ? CFileException::badPath
                                                                    : CFileException::ErrnoToException(err);
        return fail(cause, err, path);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, S_ISDIR(st.st_mode) ? EISDIR : -1, path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    platform_detail::FileShare* share = core::AcquireFileShare(
        {st.st_dev, st.st_ino, access->reads, access->writes, sharing->read, sharing->write});
    if (!share) {
        ::close(fd);
        return fail(CFileException::sharingViolation, -1, path);
    }
    // Emptied only now, so that a refused open leaves the file as it was.
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate)) {
        const int result = access->writes ? ::ftruncate(fd, 0) : ::truncate(path.c_str(), 0);
        if (result != 0) {
            const int err = errno;
            core::ReleaseFileShare(share);
            ::close(fd);
            return fail(CFileException::ErrnoToException(err), err, path);
        }
    }
    m_hFile = static_cast<UINT>(fd);
    m_pShare = share;
    m_strFileName = path.c_str();
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowErrno(int nErrno) const {
    // A descriptor opened without the access asked for: the platform calls that access denied.
    if (nErrno == EBADF && m_hFile != kFileNull)
        AfxThrowFileException(CFileException::accessDenied, nErrno, m_strFileName);
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

void CFile::RequireOpen() const {
    if (m_hFile == kFileNull)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    RequireOpen();
    if (nCount == 0)
        return 0;
    if (!lpBuf)
        AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    UINT total = 0;
    while (total < nCount) {
        const ssize_t n =
            ::read(static_cast<int>(m_hFile), static_cast<char*>(lpBuf) + total, nCount - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        total += static_cast<UINT>(n);
    }
    return total;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    RequireOpen();
    if (nCount == 0)
        return;
    if (!lpBuf)
        AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
    UINT total = 0;
    while (total < nCount) {
        const ssize_t n =
            ::write(static_cast<int>(m_hFile), static_cast<const char*>(lpBuf) + total, nCount - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            ThrowErrno(ENOSPC);
        total += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    RequireOpen();
    long long base = 0;
    switch (nFrom) {
    case begin:
        base = 0;
        break;
    case current:
        base = GetPosition();
        break;
    case end:
        base = GetLength();
        break;
    default:
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    }
    const long long target = base + lOff;
    if (target < 0 || target > LONG_MAX)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    if (::lseek(static_cast<int>(m_hFile), static_cast<off_t>(target), SEEK_SET) < 0)
        ThrowErrno(errno);
    return static_cast<LONG>(target);
}

DWORD CFile::GetLength() const {
    RequireOpen();
    struct stat st {};
    if (::fstat(static_cast<int>(m_hFile), &st) != 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(std::min<long long>(st.st_size, 0xFFFFFFFFLL));
}

DWORD CFile::GetPosition() const {
    RequireOpen();
    const off_t position = ::lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
    if (position < 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(std::min<long long>(position, 0xFFFFFFFFLL));
}

void CFile::SetLength(DWORD dwNewLen) {
    RequireOpen();
    if (::ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno == EINVAL ? EBADF : errno);
}

void CFile::Flush() {
    RequireOpen();
    // File systems that cannot sync (EINVAL) have nothing to flush.
    if (::fsync(static_cast<int>(m_hFile)) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close() {
    if (m_hFile == kFileNull)
        return;
    const int fd = static_cast<int>(m_hFile);
    core::ReleaseFileShare(m_pShare);
    m_pShare = nullptr;
    m_hFile = kFileNull;
    m_bCloseOnDelete = FALSE;
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Abort() {
    if (m_hFile == kFileNull)
        return;
    core::ReleaseFileShare(m_pShare);
    m_pShare = nullptr;
    ::close(static_cast<int>(m_hFile));
    m_hFile = kFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const {
    const int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}
