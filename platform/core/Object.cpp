#include <platform/Archive.h>
#include <platform/Object.h>

#include <new>
#include <string>
#include <string_view>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const {
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() {
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (!pBaseClass)
        return FALSE;
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const {
    const std::string_view name(m_lpszClassName ? m_lpszClassName : "");
    if (name.size() > 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(name.size());
    ar.Write(name.data(), static_cast<UINT>(name.size()));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    std::string name(nLen, '\0');
    if (ar.Read(name.data(), nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    // A name with a NUL inside cannot be a class name.
    if (name.find('\0') != std::string::npos)
        return nullptr;
    return FromName(name.c_str());
}
