#include <platform/File.h>
#include <platform/Object.h>

#include <cstdio>
#include <cstring>

CDumpContext afxDump;

CDumpContext::CDumpContext(CFile* pFile) : m_pFile(pFile) {}

CDumpContext& CDumpContext::operator<<(LPCSTR lpsz) {
    if (!lpsz)
        lpsz = "(null)";
    if (m_pFile)
        m_pFile->Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
    else
        std::fputs(lpsz, stderr);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const void* lp) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", lp);
    return *this << text;
}

CDumpContext& CDumpContext::operator<<(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return *this << text;
}

CDumpContext& CDumpContext::operator<<(UINT u) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", u);
    return *this << text;
}

CDumpContext& CDumpContext::operator<<(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", d);
    return *this << text;
}

CDumpContext& CDumpContext::operator<<(const CObject* pOb) {
    if (!pOb)
        return *this << "NULL";
    pOb->Dump(*this);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const CObject& ob) {
    return *this << &ob;
}

void CDumpContext::Flush() {
    if (m_pFile)
        m_pFile->Flush();
    else
        std::fflush(stderr);
}
