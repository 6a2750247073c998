// A tiny extension library for the loader's tests. Its entry point posts a thread message per call
// (WM_APP + reason, wParam: the instance handle, lParam: the bits below), so that a test sees the calls
// even after the library is gone; it also counts them for tests that link it.
#include <platform/Messages.h>
#include <platform/ModuleLoader.h>
#include <platform/Resources.h>

#include <string>

#define TEST_MODULE_API extern "C" __attribute__((visibility("default")))

namespace {

// Constructed before the registration object below: the entry point must find it so.
const std::string g_constructed = "constructed";

constexpr char kGreeting[] = "hello from the module";
const PLATFORM_RESOURCE kResources[] = {{RT_STRING, 1, kGreeting, sizeof kGreeting - 1}};

int g_calls[4] = {};

} // namespace

// lParam bits of the posted message.
enum : LPARAM { kSawConstructed = 1, kSawResource = 2 };

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason < 4)
        ++g_calls[dwReason];
    char text[64] = "";
    LPARAM seen = 0;
    if (g_constructed == "constructed")
        seen |= kSawConstructed;
    if (LoadString(hInstance, 1, text, sizeof text) > 0 && std::string(text) == kGreeting)
        seen |= kSawResource;
    PostMessage(nullptr, WM_APP + dwReason, reinterpret_cast<WPARAM>(hInstance), seen);
#ifdef TEST_MODULE_REFUSES
    return dwReason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
#else
    return TRUE;
#endif
}

TEST_MODULE_API int uiTestModuleCalls(DWORD dwReason) {
    return dwReason < 4 ? g_calls[dwReason] : -1;
}

TEST_MODULE_API const void* uiTestModuleEntry() {
    return reinterpret_cast<const void*>(&DllMain);
}

PLATFORM_DECLARE_MODULE(DllMain, kResources, 1);
