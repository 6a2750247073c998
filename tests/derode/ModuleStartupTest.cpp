// The library as the loader left it: module-wide values at load, its resources and classes in the
// host's chains, the entry point's thread notifications, and the window class of InitObjDll.
#include <DerOde.h>

#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/MessageBox.h>
#include <platform/Module.h>
#include <platform/ModuleLoader.h>
#include <platform/Object.h>
#include <platform/Resources.h>
#include <platform/Window.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct ModuleValues {
    std::string zizDes, netCnf, derOde, symbolPath, on, off;
    const void* pToolTip;
    const void* pWnd;
    int iToolTipCount, bMoveViews, bMoveParmView, bUseCustTxt;
};

ModuleValues CurrentValues() {
    return {static_cast<const char*>(g_dbZizDes),
            static_cast<const char*>(g_dbNetCnf),
            static_cast<const char*>(g_dbDerOde),
            static_cast<const char*>(g_csSymbolPath),
            static_cast<const char*>(CDerOdeect::m_csOn),
            static_cast<const char*>(CDerOdeect::m_csOff),
            CDerOdeect::m_pToolTip,
            CDerOdeect::m_pWnd,
            CDerOdeect::m_iToolTipCount,
            CDerOdeect::m_bMoveViews,
            CDerOdeect::m_bMoveParmView,
            CDerOdeect::m_bUseCustTxt};
}

// Taken while the test program's own objects are constructed: the library was loaded and attached
// before, and no test has run yet.
const ModuleValues g_atLoad = CurrentValues();

// The module that holds the library's resources, found through the host's resource chain.
HINSTANCE LibraryResources() {
    return AfxFindResourceHandle(MAKEINTRESOURCE(135), RT_GROUP_ICON);
}

// The current resource module while TranslateDbError shows its box: the library's instance handle.
HINSTANCE InstanceSeenByTheErrorBox() {
    HINSTANCE hSeen = nullptr;
    const PlatformMessageBoxHandler previous = PlatformSetMessageBoxHandler([&hSeen](const char*, UINT) {
        hSeen = AfxGetResourceHandle();
        return IDOK;
    });
    TranslateDbError(-1, "", "", "");
    PlatformSetMessageBoxHandler(previous);
    return hSeen;
}

TEST(ModuleStartup, ModuleWideValuesAtLoad) {
    EXPECT_EQ(g_atLoad.zizDes, "KIVDES");
    EXPECT_EQ(g_atLoad.netCnf, "NETCNF");
    EXPECT_EQ(g_atLoad.derOde, "DERODE");
    EXPECT_EQ(g_atLoad.symbolPath, "");
    EXPECT_EQ(g_atLoad.on, "on");
    EXPECT_EQ(g_atLoad.off, "off");
    EXPECT_EQ(g_atLoad.pToolTip, nullptr);
    EXPECT_EQ(g_atLoad.pWnd, nullptr);
    EXPECT_EQ(g_atLoad.iToolTipCount, 0);
    EXPECT_EQ(g_atLoad.bMoveViews, 0);
    EXPECT_EQ(g_atLoad.bMoveParmView, 0);
    EXPECT_EQ(g_atLoad.bUseCustTxt, 0);
}

TEST(ModuleStartup, TheEntryPointLinkedTheLibraryIntoTheHostsChains) {
    const HINSTANCE hLibrary = LibraryResources();
    ASSERT_NE(hLibrary, nullptr);
    EXPECT_NE(hLibrary, AfxGetInstanceHandle());
    EXPECT_NE(FindResource(hLibrary, MAKEINTRESOURCE(135), RT_GROUP_ICON), nullptr);
    CString csText;
    EXPECT_TRUE(csText.LoadString(300));
    EXPECT_EQ(csText, "Error accessing database");
    // The bitmap class is found by its name, for archives.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CDIB");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    // and made through its record: the class lookup needs no symbol of the class exported.
    const std::unique_ptr<CObject> pBitmap(pClass->CreateObject());
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_TRUE(pBitmap->IsKindOf(pClass));
    // The entry point stored the library's own handle.
    EXPECT_EQ(InstanceSeenByTheErrorBox(), hLibrary);
}

TEST(ModuleStartup, ThreadNotificationsChangeNothing) {
    const HINSTANCE hLibrary = LibraryResources();
    const ModuleValues before = CurrentValues();
    PlatformNotifyThreadAttach();
    PlatformNotifyThreadDetach();
    PlatformNotifyThreadAttach();
    EXPECT_EQ(LibraryResources(), hLibrary);
    EXPECT_EQ(InstanceSeenByTheErrorBox(), hLibrary);
    EXPECT_NE(CRuntimeClass::FromName("CDIB"), nullptr);
    const ModuleValues after = CurrentValues();
    EXPECT_EQ(after.zizDes, before.zizDes);
    EXPECT_EQ(after.on, before.on);
    EXPECT_EQ(after.pToolTip, before.pToolTip);
    PlatformNotifyThreadDetach();
}

TEST(ModuleStartup, InitObjDllRegistersTheMimicWindowClassOnce) {
    EXPECT_EQ(InitObjDll(nullptr), 1);
    EXPECT_EQ(InitObjDll(nullptr), 1); // registered before: still 1

    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "ZOREDUV", &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE);
    EXPECT_EQ(wc.lpfnWndProc, &::DefWindowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, AfxGetInstanceHandle());
    ASSERT_NE(wc.hIcon, nullptr);
    EXPECT_EQ(wc.hIcon, LoadIcon(LibraryResources(), MAKEINTRESOURCE(135)));
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
}

} // namespace
