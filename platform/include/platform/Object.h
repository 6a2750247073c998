// The framework's root class CObject with run-time class information, dynamic creation and
// serialisation, and the macros that give a class its run-time class record.
//
// Every class with DECLARE_DYNAMIC has one static CRuntimeClass named class<ClassName>, reached with
// RUNTIME_CLASS(ClassName). IMPLEMENT_SERIAL also registers the record (AfxClassInit), so that an
// archive can find the class by the name it reads; DECLARE_SERIAL adds the typed `ar >> pObject`.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

class CObject;
class CArchive;
class CDumpContext;
class CFile;

struct PLATFORM_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // link in the registry's lists; null until registered

    // A new object of the class, or null when the class has no dynamic creation or creating failed.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The class record of an archive: schema (WORD), name length (WORD), name bytes.
    void Store(CArchive& ar) const;
    // Reads a class record and finds the class; null for an unknown name. A record cut short raises
    // CArchiveException::endOfFile.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
    // A registered class by its exact (case-sensitive) name: the application's classes first, then
    // those of the extension libraries in the search chain. Null when no class has the name.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Adds a serialisable class to the registry (done by IMPLEMENT_SERIAL while the module loads).
// Registering a class twice has no further effect.
PLATFORM_API void AfxClassInit(CRuntimeClass* pNewClass);

struct PLATFORM_API AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) { AfxClassInit(pNewClass); }
};

// The typed read behind DECLARE_SERIAL's `ar >> pObject` (CArchive is incomplete here).
PLATFORM_API CObject* PlatformArchiveReadObject(CArchive& ar, const CRuntimeClass* pClassRequested);

class PLATFORM_API CObject {
public:
    // The virtual operations in the framework's order: run-time class, destructor, Serialize and
    // the two diagnostic operations.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

// Diagnostic output of Dump: to a file, or to standard error without one.
class PLATFORM_API CDumpContext {
public:
    explicit CDumpContext(CFile* pFile = nullptr);

    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

    CDumpContext& operator<<(LPCSTR lpsz);
    CDumpContext& operator<<(const void* lp);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(UINT u);
    CDumpContext& operator<<(double d);
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob);
    void Flush();

private:
    CFile* m_pFile;
    int m_nDepth = 0;
};

PLATFORM_API extern CDumpContext afxDump;

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb) {                                            \
        pOb = static_cast<class_name*>(PlatformArchiveReadObject(ar, RUNTIME_CLASS(class_name)));            \
        return ar;                                                                                           \
    }

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                 \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),       wSchema,     \
                                                   pfnNew,      RUNTIME_CLASS(base_class_name), nullptr};    \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                   \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));
