#include <platform/File.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // A buffer that cannot grow is the file's content; one that can is room for a new file.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return buffer;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException* pError) {
    if (pError) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = -1;
    }
    return FALSE;
}

void CMemFile::GrowFile(DWORD dwNewLen) {
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    const std::uint64_t step = m_nGrowBytes;
    const std::uint64_t rounded = (static_cast<std::uint64_t>(dwNewLen) + step - 1) / step * step;
    const DWORD newSize = static_cast<DWORD>(std::min<std::uint64_t>(rounded, 0xFFFFFFFFu));
    BYTE* fresh = nullptr;
    if (m_bAutoDelete) {
        fresh = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    } else {
        // The caller's buffer is never reallocated: the file moves to memory of its own.
        fresh = static_cast<BYTE*>(std::malloc(newSize));
        if (fresh && m_nFileSize > 0)
            std::memcpy(fresh, m_lpBuffer, m_nFileSize);
    }
    if (!fresh)
        AfxThrowMemoryException();
    m_lpBuffer = fresh;
    m_nBufferSize = newSize;
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const UINT n = std::min<UINT>(nCount, m_nFileSize - m_nPosition);
    if (!lpBuf)
        AfxThrowFileException(CFileException::genericException, -1, nullptr);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    if (!lpBuf)
        AfxThrowFileException(CFileException::genericException, -1, nullptr);
    const std::uint64_t end = static_cast<std::uint64_t>(m_nPosition) + nCount;
    if (end > 0xFFFFFFFFu)
        AfxThrowMemoryException();
    GrowFile(static_cast<DWORD>(end));
    // Bytes between the old end and a position set beyond it read as zeros.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memmove(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = static_cast<DWORD>(end);
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    long long base = 0;
    switch (nFrom) {
    case begin:
        base = 0;
        break;
    case current:
        base = m_nPosition;
        break;
    case end:
        base = m_nFileSize;
        break;
    default:
        AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    }
    const long long target = base + lOff;
    if (target < 0 || target > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    m_nPosition = static_cast<DWORD>(target);
    return static_cast<LONG>(target);
}

void CMemFile::SetLength(DWORD dwNewLen) {
    GrowFile(dwNewLen);
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    m_nFileSize = dwNewLen;
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
}

void CMemFile::Close() {
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}
