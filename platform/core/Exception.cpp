#include <platform/Exception.h>
#include <platform/MessageBox.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

CString NamedFile(const CString& name) {
    return name.IsEmpty() ? CString("an unnamed file") : "\"" + name + "\"";
}

const char* FileCauseText(int cause) {
    switch (cause) {
    case CFileException::none:
        return "no error occurred";
    case CFileException::fileNotFound:
        return "the file does not exist";
    case CFileException::badPath:
        return "the path is invalid or a directory on it does not exist";
    case CFileException::tooManyOpenFiles:
        return "too many files are open";
    case CFileException::accessDenied:
        return "access is denied (permissions, read-only, or not a regular file)";
    case CFileException::invalidFile:
        return "the file is not open";
    case CFileException::removeCurrentDir:
        return "the current directory cannot be removed";
    case CFileException::directoryFull:
        return "the directory is full";
    case CFileException::badSeek:
        return "the position is before the start of the file or out of range";
    case CFileException::hardIO:
        return "a hardware input/output error occurred";
    case CFileException::sharingViolation:
        return "the file is open elsewhere with a share mode that forbids this access";
    case CFileException::lockViolation:
        return "a locked region was accessed";
    case CFileException::diskFull:
        return "the disk is full";
    case CFileException::endOfFile:
        return "the end of the file was reached";
    default:
        return "an unspecified error occurred";
    }
}

const char* ArchiveCauseText(int cause) {
    switch (cause) {
    case CArchiveException::none:
        return "no error occurred";
    case CArchiveException::readOnly:
        return "the archive is for loading and cannot store";
    case CArchiveException::endOfFile:
        return "the data end before the value or record being read";
    case CArchiveException::writeOnly:
        return "the archive is for storing and cannot load";
    case CArchiveException::badIndex:
        return "an object or class reference points to nothing read so far";
    case CArchiveException::badClass:
        return "the class is unknown, not serialisable, or not of the kind expected";
    case CArchiveException::badSchema:
        return "the data were stored with another version (schema) of the class";
    default:
        return "an unspecified error occurred";
    }
}

CMemoryException g_memoryException(FALSE);

} // namespace

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

CString CException::Describe() const {
    return CString();
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    const CString text = Describe();
    if (lpszError && nMaxError > 0) {
        const UINT n = std::min(static_cast<UINT>(text.GetLength()), nMaxError - 1);
        std::memcpy(lpszError, static_cast<const char*>(text), n);
        lpszError[n] = '\0';
    }
    return !text.IsEmpty();
}

int CException::ReportError(UINT nType, UINT nMessageID) {
    const CString text = Describe();
    if (!text.IsEmpty())
        return AfxMessageBox(text, nType, 0);
    if (nMessageID != 0)
        return AfxMessageBox(nMessageID, nType, 0);
    return AfxMessageBox("An unexpected error occurred.", nType, 0);
}

CString CMemoryException::Describe() const {
    return "Out of memory.";
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    default:
        return genericException;
    }
}

void CFileException::ThrowErrno(int nErrno, LPCSTR lpszFileName) {
    AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName) {
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

CString CFileException::Describe() const {
    CString text = "Cannot use " + NamedFile(m_strFileName) + ": " + FileCauseText(m_cause);
    if (m_lOsError > 0) {
        text += " (";
        text += std::strerror(static_cast<int>(m_lOsError));
        text += ")";
    }
    return text + ".";
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

CString CArchiveException::Describe() const {
    return "Cannot read or write the archive in " + NamedFile(m_strFileName) + ": " +
           ArchiveCauseText(m_cause) + ".";
}

void AfxThrowMemoryException() {
    throw &g_memoryException;
}

void AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
