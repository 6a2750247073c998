// The layer's module loader: what runs a library's entry point when the library is loaded and
// unloaded, and LoadLibrary, FreeLibrary and GetProcAddress for hosts that load libraries at run time.
//
// A library places PLATFORM_DECLARE_MODULE(DllMain, resourceTable, count) once in its start-up unit,
// after its other module-wide objects, and lists that unit last among its sources: the objects of a
// shared object are constructed in link order and destroyed in the reverse, so the entry point then
// sees every module-wide object constructed at attach and still alive at detach. At load the loader
// gives the module its instance handle (the module's base address), attaches its compiled-in
// resources and calls DllMain(hInstance, DLL_PROCESS_ATTACH, NULL); at unload it calls
// DllMain(hInstance, DLL_PROCESS_DETACH, NULL), unregisters the window classes the library registered
// with AfxRegisterClass, and detaches the resources. An entry point that refuses the attach (FALSE) is
// reported on standard error and called at once with DLL_PROCESS_DETACH; the module then has no
// resources, and LoadLibrary of it fails with ERROR_DLL_INIT_FAILED.
#pragma once

#include <platform/Export.h>
#include <platform/Module.h>
#include <platform/Resources.h>
#include <platform/WinTypes.h>

using PLATFORM_DLL_ENTRY = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
using FARPROC = INT_PTR(WINAPI*)();

// The instance handle of the attached module, NULL when its entry point refused.
PLATFORM_API HINSTANCE PlatformModuleAttach(PLATFORM_DLL_ENTRY pfnEntry, const PLATFORM_RESOURCE* pResources,
                                            int nResources);
PLATFORM_API void PlatformModuleDetach(HINSTANCE hInstance);
// Host extras: DLL_THREAD_ATTACH or DLL_THREAD_DETACH to every attached module, in load order.
PLATFORM_API void PlatformNotifyThreadAttach();
PLATFORM_API void PlatformNotifyThreadDetach();

// NULL when the file cannot be loaded (ERROR_MOD_NOT_FOUND) or its entry point refused
// (ERROR_DLL_INIT_FAILED). Loading a loaded library again counts one more reference.
PLATFORM_API HMODULE LoadLibrary(LPCSTR lpLibFileName);
PLATFORM_API BOOL FreeLibrary(HMODULE hLibModule);
// An exported symbol of a module loaded by LoadLibrary or attached by the loader.
PLATFORM_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// The object PLATFORM_DECLARE_MODULE defines: attach in its constructor, detach in its destructor.
class PlatformModuleRegistration {
public:
    PlatformModuleRegistration(PLATFORM_DLL_ENTRY pfnEntry, const PLATFORM_RESOURCE* pResources,
                               int nResources)
        : m_hInstance(PlatformModuleAttach(pfnEntry, pResources, nResources)) {}
    ~PlatformModuleRegistration() {
        if (m_hInstance)
            PlatformModuleDetach(m_hInstance);
    }
    PlatformModuleRegistration(const PlatformModuleRegistration&) = delete;
    PlatformModuleRegistration& operator=(const PlatformModuleRegistration&) = delete;

    HINSTANCE instance() const { return m_hInstance; }

private:
    HINSTANCE m_hInstance;
};

#define PLATFORM_DECLARE_MODULE(entry, resources, count)                                                     \
    static const PlatformModuleRegistration platformModuleRegistration {                                     \
        entry, resources, count                                                                              \
    }
