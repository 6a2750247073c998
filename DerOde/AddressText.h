// The address text of a host record (KIVPARID, APPLKEY), read once within its field and then compared
// with the address texts of the elements along a walk. The comparison is exact and runs byte by byte
// up to the terminating NUL, in line: a walk over thousands of elements builds no string and makes
// no call per element.
#pragma once

#include "Wildcards.h"

#include <platform/CString.h>

#include <cstring>

class CAddressText {
public:
    explicit CAddressText(const char (&szSysAdr)[8]) {
        const std::size_t nLength = strnlen(szSysAdr, sizeof szSysAdr);
        std::memcpy(m_szText, szSysAdr, nLength);
        m_szText[nLength] = '\0';
    }

    // csSysAdr is this text, both read up to their terminating NUL.
    bool Matches(const CString& csSysAdr) const {
        const char* pszOther = csSysAdr;
        for (std::size_t i = 0;; ++i) {
            if (pszOther[i] != m_szText[i])
                return false;
            if (m_szText[i] == '\0')
                return true;
        }
    }

    bool IsAllControllers() const { return std::strcmp(m_szText, szAllControllers) == 0; }
    const char* Text() const { return m_szText; }

private:
    char m_szText[9];
};
