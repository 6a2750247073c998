#include <platform/Module.h>
#include <platform/Resources.h>

#include "core/ModuleState.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

void LinkLibrary(CDynLinkLibrary* lib) {
    core::ModuleState& state = core::GetModuleState();
    CDynLinkLibrary** link = &state.pFirstLibrary;
    while (*link)
        link = &(*link)->m_pNextDLL;
    *link = lib;
}

void UnlinkLibrary(CDynLinkLibrary* lib) {
    core::ModuleState& state = core::GetModuleState();
    for (CDynLinkLibrary** link = &state.pFirstLibrary; *link; link = &(*link)->m_pNextDLL) {
        if (*link == lib) {
            *link = lib->m_pNextDLL;
            lib->m_pNextDLL = nullptr;
            return;
        }
    }
}

HINSTANCE SearchLibraries(LPCSTR lpszName, LPCSTR lpszType, bool bSystem) {
    for (CDynLinkLibrary* lib = core::GetModuleState().pFirstLibrary; lib; lib = lib->m_pNextDLL) {
        if ((lib->m_bSystem != 0) == bSystem && lib->m_hResource &&
            FindResource(lib->m_hResource, lpszName, lpszType))
            return lib->m_hResource;
    }
    return nullptr;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (!hModule)
        return FALSE;
    if (state.bInitialized)
        return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = core::TakePendingClasses();
    state.pFirstSharedFactory = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    if (!state.bInitialized)
        return;
    core::ModuleState& shared = core::GetModuleState();
    CDynLinkLibrary* lib = shared.pFirstLibrary;
    while (lib) {
        CDynLinkLibrary* next = lib->m_pNextDLL;
        if (bAll || lib->m_hModule == state.hModule)
            delete lib; // unlinks itself; `next` stays valid
        lib = next;
    }
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_pFirstClass(state.pFirstSharedClass),
      m_bSystem(bSystem), m_pNextDLL(nullptr) {
    LinkLibrary(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_pFirstClass(nullptr), m_bSystem(FALSE),
      m_pNextDLL(nullptr) {
    LinkLibrary(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    UnlinkLibrary(this);
}

HINSTANCE AfxGetInstanceHandle() {
    return core::GetModuleState().hAppInstance;
}

HINSTANCE AfxGetResourceHandle() {
    return core::GetModuleState().hResource;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    core::GetModuleState().hResource = hInstResource;
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    const HINSTANCE current = AfxGetResourceHandle();
    if (current && FindResource(current, lpszName, lpszType))
        return current;
    if (HINSTANCE h = SearchLibraries(lpszName, lpszType, false))
        return h;
    if (HINSTANCE h = SearchLibraries(lpszName, lpszType, true))
        return h;
    return current;
}

void PlatformSetApplicationInstance(HINSTANCE hInstance) {
    core::ModuleState& state = core::GetModuleState();
    state.hAppInstance = hInstance ? hInstance : core::LayerApplicationInstance();
    state.hResource = state.hAppInstance;
    core::AdoptApplicationClasses(core::TakePendingClasses());
}
