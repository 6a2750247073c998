// The records exchanged with the host and the two forms of a controller address.
#include <DerOde.h>

#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The usual decimal text-to-integer rule (blanks, an optional sign, digits up to the first non-digit,
// no digits giving 0), reduced modulo 256. Counting in unsigned arithmetic keeps the low bits exact
// however long the digit run is.
BYTE ParseAddressByte(const char* pch, const char* pchEnd) {
    while (pch < pchEnd && IsBlank(*pch))
        ++pch;
    bool bNegative = false;
    if (pch < pchEnd && (*pch == '+' || *pch == '-'))
        bNegative = *pch++ == '-';
    unsigned int nValue = 0;
    for (; pch < pchEnd && *pch >= '0' && *pch <= '9'; ++pch)
        nValue = nValue * 10u + static_cast<unsigned int>(*pch - '0');
    if (bNegative)
        nValue = 0u - nValue;
    return static_cast<BYTE>(nValue & 0xFFu);
}

} // namespace

int InitDerOde(DERODEECT& obj) {
    std::memset(&obj, 0, sizeof obj);
    obj.wVersion = 1;
    return 1;
}

int operator==(const SYSADR& a, const SYSADR& b) {
    return a.byFirst == b.byFirst && a.bySecond == b.bySecond;
}

int operator!=(const SYSADR& a, const SYSADR& b) {
    return a == b ? 0 : 1;
}

CString CDerOdeect::SysAdrToStr(SYSADR adr) {
    char szText[8];
    std::snprintf(szText, sizeof szText, "%03u:%03u", unsigned{adr.byFirst}, unsigned{adr.bySecond});
    return szText;
}

SYSADR CDerOdeect::StrToSysAdr(CString csSysAdr) {
    const char* pchText = csSysAdr;
    const char* pchEnd = pchText + csSysAdr.GetLength();
    const char* pchColon =
        static_cast<const char*>(std::memchr(pchText, ':', static_cast<size_t>(pchEnd - pchText)));
    SYSADR adr{0, 0};
    if (pchColon == nullptr) {
        adr.byFirst = ParseAddressByte(pchText, pchEnd);
        return adr;
    }
    adr.byFirst = ParseAddressByte(pchText, pchColon);
    adr.bySecond = ParseAddressByte(pchColon + 1, pchEnd);
    return adr;
}

int CDerOdeect::operator==(const SYSADR& adr) const {
    return m_csSysAdr == SysAdrToStr(adr) ? 1 : 0;
}
