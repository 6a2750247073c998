#include <platform/CString.h>
#include <platform/Exception.h>

#include "core/AsciiCase.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

// The characters follow the header in one heap block. The empty string shares one static block whose
// reference count is negative, so it is never freed and never written.
struct CString::Data {
    long nRefs;
    int nDataLength;
    int nAllocLength;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

struct EmptyBlock {
    CString::Data header{-1, 0, 0};
    char nul = '\0';
};

// Layout-compatible with Data followed by its characters.
EmptyBlock g_emptyBlock;

char* EmptyChars() {
    return &g_emptyBlock.nul;
}

// Whether p lies in the characters [begin, begin + len] (the terminator included).
bool PointsInto(const char* p, const char* begin, int len) {
    return p && std::less_equal<const char*>()(begin, p) && std::less_equal<const char*>()(p, begin + len);
}

int SafeLength(const char* psz) {
    return psz ? static_cast<int>(std::strlen(psz)) : 0;
}

using core::LowerAscii;
using core::UpperAscii;

} // namespace

static_assert(offsetof(EmptyBlock, nul) == sizeof(CString::Data));

CString::Data* CString::GetData() const {
    return reinterpret_cast<Data*>(m_pchData) - 1;
}

CString::CString() : m_pchData(EmptyChars()) {}

CString::CString(const CString& other) : m_pchData(other.m_pchData) {
    if (GetData()->nRefs >= 0)
        ++GetData()->nRefs;
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) {
    other.m_pchData = EmptyChars();
}

CString::CString(const char* psz) : m_pchData(EmptyChars()) {
    AssignCopy(psz, SafeLength(psz));
}

CString::CString(const char* pch, int nLength) : m_pchData(EmptyChars()) {
    if (pch && nLength > 0)
        AssignCopy(pch, static_cast<int>(strnlen(pch, static_cast<size_t>(nLength))));
}

CString::CString(char ch, int nRepeat) : m_pchData(EmptyChars()) {
    if (nRepeat > 0) {
        AllocBuffer(nRepeat);
        std::memset(m_pchData, ch, static_cast<size_t>(nRepeat));
    }
}

CString::~CString() {
    Release();
}

void CString::AllocBuffer(int nLen) {
    if (nLen <= 0) {
        m_pchData = EmptyChars();
        return;
    }
    void* block = std::malloc(sizeof(Data) + static_cast<size_t>(nLen) + 1);
    if (!block)
        AfxThrowMemoryException();
    Data* data = static_cast<Data*>(block);
    data->nRefs = 1;
    data->nDataLength = nLen;
    data->nAllocLength = nLen;
    data->chars()[nLen] = '\0';
    m_pchData = data->chars();
}

void CString::Release() {
    Data* data = GetData();
    if (data->nRefs >= 0 && --data->nRefs <= 0)
        std::free(data);
    m_pchData = EmptyChars();
}

void CString::CopyBeforeWrite() {
    if (GetData()->nRefs <= 1)
        return;
    // The copy is made before the shared buffer is let go, so a failed allocation changes nothing.
    const int len = GetLength();
    CString copy;
    copy.AllocBuffer(len);
    if (len > 0)
        std::memcpy(copy.m_pchData, m_pchData, static_cast<size_t>(len) + 1);
    *this = std::move(copy);
}

// Makes the buffer private and able to hold nLen characters; the content is undefined afterwards.
void CString::AllocBeforeWrite(int nLen) {
    if (GetData()->nRefs > 1 || GetData()->nRefs < 0 || nLen > GetData()->nAllocLength) {
        Release();
        AllocBuffer(nLen);
    }
}

void CString::AssignCopy(const char* psz, int nLen) {
    if (nLen <= 0) {
        Empty();
        return;
    }
    // The source may lie inside our own buffer (s = s.Mid(1)), so copy it out first when shared.
    if (PointsInto(psz, m_pchData, GetLength())) {
        CString copy(psz, nLen);
        *this = std::move(copy);
        return;
    }
    AllocBeforeWrite(nLen);
    std::memcpy(m_pchData, psz, static_cast<size_t>(nLen));
    GetData()->nDataLength = nLen;
    m_pchData[nLen] = '\0';
}

CString& CString::operator=(const CString& other) {
    if (m_pchData != other.m_pchData) {
        if (other.GetData()->nRefs < 0) {
            Release();
        } else {
            Release();
            m_pchData = other.m_pchData;
            ++GetData()->nRefs;
        }
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Release();
        m_pchData = other.m_pchData;
        other.m_pchData = EmptyChars();
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    AssignCopy(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(char ch) {
    AssignCopy(&ch, 1);
    return *this;
}

int CString::GetLength() const {
    return GetData()->nDataLength;
}

void CString::Empty() {
    Release();
}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex > GetLength())
        return '\0';
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex < 0 || nIndex >= GetLength())
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

void CString::ConcatInPlace(const char* psz, int nLen) {
    if (nLen <= 0)
        return;
    const int oldLen = GetLength();
    if (GetData()->nRefs == 1 && oldLen + nLen <= GetData()->nAllocLength) {
        std::memmove(m_pchData + oldLen, psz, static_cast<size_t>(nLen));
        GetData()->nDataLength = oldLen + nLen;
        m_pchData[oldLen + nLen] = '\0';
        return;
    }
    // Grow geometrically so that repeated appends stay linear.
    const int newAlloc = std::max(oldLen + nLen, oldLen + oldLen / 2);
    void* block = std::malloc(sizeof(Data) + static_cast<size_t>(newAlloc) + 1);
    if (!block)
        AfxThrowMemoryException();
    Data* data = static_cast<Data*>(block);
    data->nRefs = 1;
    data->nAllocLength = newAlloc;
    data->nDataLength = oldLen + nLen;
    std::memcpy(data->chars(), m_pchData, static_cast<size_t>(oldLen));
    std::memcpy(data->chars() + oldLen, psz, static_cast<size_t>(nLen));
    data->chars()[oldLen + nLen] = '\0';
    Release();
    m_pchData = data->chars();
}

CString& CString::operator+=(const CString& s) {
    if (s.m_pchData == m_pchData) {
        CString copy(s);
        copy.CopyBeforeWrite();
        ConcatInPlace(copy.m_pchData, copy.GetLength());
    } else {
        ConcatInPlace(s.m_pchData, s.GetLength());
    }
    return *this;
}

CString& CString::operator+=(const char* psz) {
    if (PointsInto(psz, m_pchData, GetLength()))
        return *this += CString(psz);
    ConcatInPlace(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator+=(char ch) {
    ConcatInPlace(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const char* psz) const {
    return std::strcmp(m_pchData, psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(LowerAscii(static_cast<char>(*a)));
        const unsigned char cb = static_cast<unsigned char>(LowerAscii(static_cast<char>(*b)));
        if (ca != cb || ca == 0)
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
}

CString CString::Mid(int nFirst, int nCount) const {
    const int len = GetLength();
    nFirst = std::clamp(nFirst, 0, len);
    nCount = std::clamp(nCount, 0, len - nFirst);
    if (nFirst == 0 && nCount == len)
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const void* p = std::memchr(m_pchData + nStart, ch, static_cast<size_t>(GetLength() - nStart));
    return p ? static_cast<int>(static_cast<const char*>(p) - m_pchData) : -1;
}

int CString::Find(char ch) const {
    return Find(ch, 0);
}

int CString::Find(const char* pszSub, int nStart) const {
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const char* p = std::strstr(m_pchData + nStart, pszSub);
    return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::Find(const char* pszSub) const {
    return Find(pszSub, 0);
}

int CString::ReverseFind(char ch) const {
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pchData[i] == ch)
            return i;
    return -1;
}

void CString::MakeLower() {
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i)
        m_pchData[i] = LowerAscii(m_pchData[i]);
}

void CString::MakeUpper() {
    CopyBeforeWrite();
    for (int i = 0; i < GetLength(); ++i)
        m_pchData[i] = UpperAscii(m_pchData[i]);
}

void CString::TrimLeft() {
    int i = 0;
    while (i < GetLength() &&
           (m_pchData[i] == ' ' || m_pchData[i] == '\t' || m_pchData[i] == '\n' || m_pchData[i] == '\r'))
        ++i;
    if (i > 0)
        *this = Mid(i);
}

void CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && (m_pchData[n - 1] == ' ' || m_pchData[n - 1] == '\t' || m_pchData[n - 1] == '\n' ||
                     m_pchData[n - 1] == '\r'))
        --n;
    if (n < GetLength())
        *this = Left(n);
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    va_list measure;
    va_copy(measure, args);
    const int len = std::vsnprintf(nullptr, 0, pszFormat, measure);
    va_end(measure);
    if (len <= 0) {
        va_end(args);
        Empty();
        return;
    }
    CString result;
    result.AllocBuffer(len);
    std::vsnprintf(result.m_pchData, static_cast<size_t>(len) + 1, pszFormat, args);
    va_end(args);
    *this = std::move(result);
}

char* CString::GetBuffer(int nMinBufLength) {
    if (GetData()->nRefs == 1 && nMinBufLength <= GetData()->nAllocLength)
        return m_pchData;
    // Even an empty buffer must be private and writable for its terminating NUL.
    const int len = GetLength();
    CString copy;
    copy.AllocBuffer(std::max({nMinBufLength, len, 1}));
    std::memcpy(copy.m_pchData, m_pchData, static_cast<size_t>(len) + 1);
    copy.GetData()->nDataLength = len;
    *this = std::move(copy);
    return m_pchData;
}

char* CString::GetBufferSetLength(int nNewLength) {
    GetBuffer(nNewLength);
    if (nNewLength >= 0 && nNewLength <= GetData()->nAllocLength) {
        GetData()->nDataLength = nNewLength;
        m_pchData[nNewLength] = '\0';
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    CopyBeforeWrite();
    if (GetData()->nRefs < 0)
        return;
    const int alloc = GetData()->nAllocLength;
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(alloc)));
    nNewLength = std::min(nNewLength, alloc);
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, const char* b) {
    return a.Compare(b) != 0;
}
bool operator!=(const char* a, const CString& b) {
    return b.Compare(a) != 0;
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, const char* b) {
    return a.Compare(b) < 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
