// Modules, the framework's extension-library records and the resource chain.
//
// A module (the host application or a library) is known by an instance handle: any distinct
// non-null value that whoever loads the module gives it. Its resources are registered under that
// handle with PlatformAttachResources (Resources.h).
//
// The application instance is the host's own module; the host names it with
// PlatformSetApplicationInstance (until then a handle of the layer's own stands for it). The
// current resource handle, where resource searches start, is the application instance until
// AfxSetResourceHandle changes it.
//
// An extension library joins the host's search chains in its entry point: AfxInitExtensionModule
// records its handle and takes the serialisable classes it registered while loading (those
// registered since the previous extension-module initialisation, or since the host named its
// instance), then `new CDynLinkLibrary(state)` links its resources and classes into the chains.
// AfxTermExtensionModule deletes the library's CDynLinkLibrary objects, which unlinks them; any
// still linked when the layer unloads are deleted then.
#pragma once

#include <platform/Export.h>
#include <platform/Object.h>
#include <platform/WinTypes.h>

// Reasons for calling a library's entry point.
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass; // the module's serialisable classes, linked by m_pNextClass
    void* pFirstSharedFactory;        // object factories: none on this platform
};

// FALSE for a null module handle. A record initialised before stays as it is and gives TRUE.
PLATFORM_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the CDynLinkLibrary objects of the record's module (bAll: of every module).
PLATFORM_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

class PLATFORM_API CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    // Links the module's resources and classes into the chains; libraries are searched in the
    // order they were linked, system libraries after all others.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    CRuntimeClass* m_pFirstClass; // the library's classes, linked by m_pNextClass
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

PLATFORM_API HINSTANCE AfxGetInstanceHandle();
PLATFORM_API HINSTANCE AfxGetResourceHandle();
PLATFORM_API void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that has the resource: the current resource module first, then the linked libraries.
// When none has it, the current resource handle (where the resource will then not be found).
PLATFORM_API HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

// Host extra: names the host application's instance handle (null: the layer's own stand-in), makes
// it the current resource handle, and counts the serialisable classes registered so far as the
// application's own. A host calls it once at start, before loading extension libraries.
PLATFORM_API void PlatformSetApplicationInstance(HINSTANCE hInstance);
