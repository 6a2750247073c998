// The module loader with a real shared library: attach at load with resources, thread
// notifications, detach at unload, a refused attach, and run-time loading.
#include "RecordingWindow.h"

#include <platform/LastError.h>
#include <platform/ModuleLoader.h>
#include <platform/Wnd.h>

#include <dlfcn.h>

extern "C" int uiTestModuleCalls(DWORD dwReason);
extern "C" const void* uiTestModuleEntry();

namespace {

using ModuleLoaderTest = RecordingWindows;

struct EntryCall {
    DWORD reason;
    HINSTANCE instance;
    LPARAM seen;
};

// The calls the loaded test modules reported, in order.
std::vector<EntryCall> entryCalls() {
    std::vector<EntryCall> out;
    MSG msg;
    while (PeekMessage(&msg, reinterpret_cast<HWND>(-1), WM_APP, WM_APP + 3, PM_REMOVE))
        out.push_back({msg.message - WM_APP, reinterpret_cast<HINSTANCE>(msg.wParam), msg.lParam});
    return out;
}

constexpr LPARAM kSawBoth = 3; // constructed objects and the resource

HINSTANCE baseOf(const void* address) {
    Dl_info info{};
    dladdr(address, &info);
    return static_cast<HINSTANCE>(info.dli_fbase);
}

} // namespace

TEST_F(ModuleLoaderTest, LinkedModuleWasAttachedAtLoadAndHearsThreadNotifications) {
    EXPECT_EQ(uiTestModuleCalls(DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(uiTestModuleCalls(DLL_PROCESS_DETACH), 0);
    const HINSTANCE instance = baseOf(uiTestModuleEntry());
    char text[64];
    EXPECT_GT(LoadString(instance, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "hello from the module");

    PlatformNotifyThreadAttach();
    PlatformNotifyThreadDetach();
    EXPECT_EQ(uiTestModuleCalls(DLL_THREAD_ATTACH), 1);
    EXPECT_EQ(uiTestModuleCalls(DLL_THREAD_DETACH), 1);
    EXPECT_EQ(uiTestModuleCalls(DLL_PROCESS_ATTACH), 1); // nothing else happened

    FARPROC calls = GetProcAddress(instance, "uiTestModuleCalls");
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)(DWORD)>(reinterpret_cast<void (*)()>(calls))(DLL_THREAD_ATTACH), 1);
    EXPECT_EQ(GetProcAddress(instance, "noSuchSymbol"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

TEST_F(ModuleLoaderTest, RunTimeLoadAttachesAndFreeDetachesWithResourcesStillThere) {
    entryCalls();
    HMODULE module = LoadLibrary(UI_TEST_MODULE_LOADED);
    ASSERT_NE(module, nullptr);
    std::vector<EntryCall> calls = entryCalls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].reason, DLL_PROCESS_ATTACH);
    EXPECT_EQ(calls[0].instance, module);
    EXPECT_EQ(calls[0].seen, kSawBoth);

    // A second load counts a reference: the first free leaves the module attached.
    EXPECT_EQ(LoadLibrary(UI_TEST_MODULE_LOADED), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_TRUE(entryCalls().empty());
    char text[64];
    EXPECT_GT(LoadString(module, 1, text, sizeof text), 0);

    EXPECT_TRUE(FreeLibrary(module));
    calls = entryCalls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].reason, DLL_PROCESS_DETACH);
    EXPECT_EQ(calls[0].seen, kSawBoth); // detached after the entry point ran
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(LoadString(module, 1, text, sizeof text), 0);
}

TEST_F(ModuleLoaderTest, RefusedAttachFailsTheLoadAfterADetach) {
    entryCalls();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLibrary(UI_TEST_MODULE_REFUSING), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
    EXPECT_NE(err.find("refused DLL_PROCESS_ATTACH"), std::string::npos) << err;
    const std::vector<EntryCall> calls = entryCalls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].reason, DLL_PROCESS_ATTACH);
    EXPECT_EQ(calls[1].reason, DLL_PROCESS_DETACH);

    EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleLoaderTest, ClassesALibraryRegisteredGoWithIt) {
    // The library's instance: the classes it registers through the framework carry it.
    HINSTANCE library = reinterpret_cast<HINSTANCE>(0x5A000);
    WNDCLASS wc{};
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hInstance = library;
    wc.lpszClassName = "UiTestLibraryClass";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    auto entry = [](HINSTANCE, DWORD, LPVOID) -> BOOL { return TRUE; };
    // A module attached by hand, with the same instance handle as the class, shows the unload.
    const HINSTANCE attached = PlatformModuleAttach(entry, nullptr, 0);
    ASSERT_NE(attached, nullptr); // the test program itself holds the entry point
    WNDCLASS found;
    wc.hInstance = attached;
    wc.lpszClassName = "UiTestProgramClass";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    PlatformModuleDetach(attached);
    EXPECT_FALSE(GetClassInfo(nullptr, "UiTestProgramClass", &found));
    EXPECT_TRUE(GetClassInfo(nullptr, "UiTestLibraryClass", &found));
    UnregisterClass("UiTestLibraryClass", nullptr);
}
