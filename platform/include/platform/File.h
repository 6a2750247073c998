// The framework's binary files: CFile on the file system and CMemFile on a block of memory.
//
// Failures are reported as the framework does: Open returns FALSE and fills the CFileException it
// is given; the opening constructor and the other operations throw a CFileException* (the catcher
// deletes it). m_lOsError holds the system's error number (errno) when the system refused.
//
// Share modes: this file system has no share modes of its own, so they are enforced among the files
// that this process holds open through CFile, with the platform's rules (a new open must allow the
// access of every open already there, and ask for no access they deny). shareCompat counts as
// shareExclusive. Only regular files can be opened; a directory gives accessDenied.
#pragma once

#include <platform/CString.h>
#include <platform/Exception.h>
#include <platform/Export.h>
#include <platform/Object.h>
#include <platform/WinTypes.h>

namespace platform_detail {
struct FileShare;
}

class PLATFORM_API CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };
    enum { hFileNull = -1 };

    CFile();
    // Opens the file or throws a CFileException*.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    // Closes the file if it is still open; errors on this close are dropped (call Close to see them).
    ~CFile() override;

    // modeCreate makes the file if it does not exist and empties it unless modeNoTruncate is given.
    // Opening a CFile that is open closes the file it held first.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Returns the number of bytes read: fewer than nCount only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // Returns the new position from the start; a position before the start throws badSeek.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual DWORD GetPosition() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; does nothing for a closed file.
    virtual void Abort();

    // The full path given to Open (made absolute), and its last component.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;

    UINT m_hFile; // the open descriptor, or hFileNull

protected:
    [[noreturn]] void ThrowErrno(int nErrno) const;
    void RequireOpen() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    platform_detail::FileShare* m_pShare = nullptr;
};

// A file in memory. CMemFile(nGrowBytes) starts empty and grows in steps of nGrowBytes as it is
// written. CMemFile(buffer, size) reads and writes the caller's buffer, whose bytes are the file's
// content; with nGrowBytes 0 it cannot grow (writing past the buffer throws CMemoryException), with
// a step it starts empty and moves to memory of its own when the buffer is full. The caller keeps
// ownership of its buffer.
class PLATFORM_API CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the memory to the caller and leaves the file empty. Memory of the file's own was made
    // with malloc and is freed with free.
    BYTE* Detach();

    // A memory file has no name to open.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override { return m_nFileSize; }
    DWORD GetPosition() const override { return m_nPosition; }
    void SetLength(DWORD dwNewLen) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

protected:
    // Makes room for at least dwNewLen bytes.
    void GrowFile(DWORD dwNewLen);

    UINT m_nGrowBytes;
    DWORD m_nPosition;
    DWORD m_nBufferSize;
    DWORD m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete; // the buffer is the file's own
};
