// The framework's 8-bit string: reference-counted, copies share one buffer until one of them is
// written (copy on write). Comparisons are by bytes. Not thread-safe, like the framework's own.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

class PLATFORM_API CString {
public:
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const char* psz); // NOLINT(google-explicit-constructor): the framework converts implicitly
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1); // NOLINT(google-explicit-constructor)
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    int GetLength() const;
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator const char*() const { return m_pchData; } // NOLINT(google-explicit-constructor)

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    friend PLATFORM_API CString operator+(const CString& a, const CString& b);
    friend PLATFORM_API CString operator+(const CString& a, const char* b);
    friend PLATFORM_API CString operator+(const char* a, const CString& b);
    friend PLATFORM_API CString operator+(const CString& a, char b);
    friend PLATFORM_API CString operator+(char a, const CString& b);

    int Compare(const char* psz) const;       // <0, 0, >0 by unsigned bytes
    int CompareNoCase(const char* psz) const; // ASCII letters folded

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(const char* pszSub) const;
    int Find(const char* pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    void MakeLower();
    void MakeUpper();
    void TrimLeft();
    void TrimRight();

    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // Direct access to the characters: GetBuffer makes the buffer private and at least nMinBufLength long;
    // ReleaseBuffer sets the length (-1: up to the first NUL) and ends the direct access.
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Text from the string tables of the resource chain, starting at the current resource module;
    // FALSE when no module has the id. Defined with the resources.
    BOOL LoadString(UINT nID);

    // The buffer header that precedes the characters (an implementation detail of the buffer sharing).
    struct Data;

private:
    Data* GetData() const;
    void AllocBuffer(int nLen);
    void Release();
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void AssignCopy(const char* psz, int nLen);
    void ConcatInPlace(const char* psz, int nLen);

    char* m_pchData;
};

PLATFORM_API bool operator==(const CString& a, const CString& b);
PLATFORM_API bool operator==(const CString& a, const char* b);
PLATFORM_API bool operator==(const char* a, const CString& b);
PLATFORM_API bool operator!=(const CString& a, const CString& b);
PLATFORM_API bool operator!=(const CString& a, const char* b);
PLATFORM_API bool operator!=(const char* a, const CString& b);
PLATFORM_API bool operator<(const CString& a, const CString& b);
PLATFORM_API bool operator<(const CString& a, const char* b);
PLATFORM_API bool operator>(const CString& a, const CString& b);
PLATFORM_API bool operator<=(const CString& a, const CString& b);
PLATFORM_API bool operator>=(const CString& a, const CString& b);
