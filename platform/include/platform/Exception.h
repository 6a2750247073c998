// The framework's exceptions. They are thrown as pointers and caught as `catch (CException* e)`;
// the catcher calls e->Delete(), which frees exceptions made on the heap and leaves the shared
// out-of-memory exception alone (it cannot be allocated when memory has run out).
// PlatformExceptionGuard deletes a caught exception at the end of its scope.
#pragma once

#include <platform/CString.h>
#include <platform/Export.h>
#include <platform/MessageBox.h>
#include <platform/Object.h>
#include <platform/WinTypes.h>

#include <memory>

class PLATFORM_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;

    // Frees the exception if it was made on the heap (auto-delete); otherwise does nothing.
    void Delete();

    // Copies a description a person can act on into the buffer (truncated, NUL-terminated); FALSE
    // when no description is available. The help context, if asked for, is 0.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the description in the framework's message box and returns the box's answer.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;

protected:
    // The text for GetErrorMessage; empty when there is none.
    virtual CString Describe() const;
};

struct PlatformExceptionDelete {
    void operator()(CException* e) const {
        if (e)
            e->Delete();
    }
};
using PlatformExceptionGuard = std::unique_ptr<CException, PlatformExceptionDelete>;

class PLATFORM_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}

protected:
    CString Describe() const override;
};

class PLATFORM_API CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    // lOsError is the system's error number (errno on this machine), -1 when there is none.
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszArchiveName = nullptr);

    // The cause for a system error number; genericException for numbers without a closer cause.
    static int ErrnoToException(int nErrno);
    static int OsErrorToException(LONG lOsError) { return ErrnoToException(static_cast<int>(lOsError)); }
    [[noreturn]] static void ThrowErrno(int nErrno, LPCSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString Describe() const override;
};

class PLATFORM_API CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCSTR lpszArchiveName = nullptr);

    int m_cause;
    CString m_strFileName;

protected:
    CString Describe() const override;
};

// Throws the one shared out-of-memory exception (not auto-deleted).
[[noreturn]] PLATFORM_API void AfxThrowMemoryException();
[[noreturn]] PLATFORM_API void AfxThrowFileException(int cause, LONG lOsError = -1,
                                                     LPCSTR lpszFileName = nullptr);
[[noreturn]] PLATFORM_API void AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = nullptr);
