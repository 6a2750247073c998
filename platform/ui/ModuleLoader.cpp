// Attaching and detaching modules, thread notifications, and libraries loaded at run time.
#include "ui/ModuleClasses.h"

#include <platform/LastError.h>
#include <platform/ModuleLoader.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct AttachedModule {
    HINSTANCE instance;
    PLATFORM_DLL_ENTRY entry;
    std::string path;
};

// Never destroyed: modules detach while the process exits, in an order the layer does not choose.
std::vector<AttachedModule>& attached() {
    static auto* list = new std::vector<AttachedModule>;
    return *list;
}

struct LoadedLibrary {
    void* handle;
    int references;
};

std::map<HMODULE, LoadedLibrary>& loaded() {
    static auto* map = new std::map<HMODULE, LoadedLibrary>;
    return *map;
}

// Entry points that refused their attach during the LoadLibrary under way.
int g_refusals = 0;

HINSTANCE baseOf(const void* address, std::string* path) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fbase)
        return nullptr;
    if (path && info.dli_fname)
        *path = info.dli_fname;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

void forget(HINSTANCE instance) {
    PlatformDetachResources(instance);
    ui::unregisterModuleClasses(instance);
}

void notifyAll(DWORD reason) {
    const std::vector<AttachedModule> modules = attached(); // an entry point may load or unload
    for (const AttachedModule& m : modules)
        m.entry(m.instance, reason, nullptr);
}

} // namespace

HINSTANCE PlatformModuleAttach(PLATFORM_DLL_ENTRY pfnEntry, const PLATFORM_RESOURCE* pResources,
                               int nResources) {
    std::string path;
    HINSTANCE instance = pfnEntry ? baseOf(reinterpret_cast<const void*>(pfnEntry), &path) : nullptr;
    if (!instance) {
        std::fprintf(stderr, "module loader: no module holds the entry point %p; nothing was attached\n",
                     reinterpret_cast<void*>(pfnEntry));
        return nullptr;
    }
    if (nResources > 0 && !PlatformAttachResources(instance, pResources, nResources))
        std::fprintf(stderr, "module loader: %s: its resource table was refused; it has no resources\n",
                     path.c_str());
    attached().push_back({instance, pfnEntry, path});
    if (pfnEntry(instance, DLL_PROCESS_ATTACH, nullptr))
        return instance;

    std::fprintf(stderr,
                 "module loader: %s: the entry point refused DLL_PROCESS_ATTACH; the module is not usable\n",
                 path.c_str());
    std::erase_if(attached(), [&](const AttachedModule& m) { return m.instance == instance; });
    pfnEntry(instance, DLL_PROCESS_DETACH, nullptr);
    forget(instance);
    ++g_refusals;
    return nullptr;
}

void PlatformModuleDetach(HINSTANCE hInstance) {
    auto& modules = attached();
    auto it = std::find_if(modules.begin(), modules.end(),
                           [&](const AttachedModule& m) { return m.instance == hInstance; });
    if (it == modules.end())
        return;
    const PLATFORM_DLL_ENTRY entry = it->entry;
    modules.erase(it);
    entry(hInstance, DLL_PROCESS_DETACH, nullptr);
    forget(hInstance);
}

void PlatformNotifyThreadAttach() {
    notifyAll(DLL_THREAD_ATTACH);
}

void PlatformNotifyThreadDetach() {
    notifyAll(DLL_THREAD_DETACH);
}

HMODULE LoadLibrary(LPCSTR lpLibFileName) {
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int refusalsBefore = g_refusals;
    void* handle = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "LoadLibrary: %s\n", dlerror());
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    link_map* map = nullptr;
    HMODULE module = dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map ? baseOf(map->l_ld, nullptr) : nullptr;
    if (!module || g_refusals != refusalsBefore) {
        dlclose(handle);
        SetLastError(module ? ERROR_DLL_INIT_FAILED : ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto [it, inserted] = loaded().try_emplace(module, LoadedLibrary{handle, 0});
    if (!inserted)
        dlclose(handle); // dlopen counted a reference of its own: one per LoadLibrary is kept below
    ++it->second.references;
    return module;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    auto it = loaded().find(hLibModule);
    if (it == loaded().end()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (--it->second.references == 0) {
        void* handle = it->second.handle;
        loaded().erase(it);
        dlclose(handle);
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    if (!lpProcName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* symbol = nullptr;
    if (auto it = loaded().find(hModule); it != loaded().end()) {
        symbol = dlsym(it->second.handle, lpProcName);
    } else {
        auto& modules = attached();
        auto m = std::find_if(modules.begin(), modules.end(),
                              [&](const AttachedModule& a) { return a.instance == hModule; });
        if (m == modules.end()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        if (void* handle = dlopen(m->path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            symbol = dlsym(handle, lpProcName);
            dlclose(handle);
        }
    }
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}
