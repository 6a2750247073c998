#include <platform/CString.h>
#include <platform/Module.h>
#include <platform/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

HINSTANCE Handle(std::uintptr_t value) {
    return reinterpret_cast<HINSTANCE>(value);
}

const HINSTANCE kApp = Handle(0x1000);
const HINSTANCE kLibrary = Handle(0x2000);
const HINSTANCE kOther = Handle(0x3000);

PLATFORM_RESOURCE String(UINT id, const char* text) {
    return {RT_STRING, id, text, static_cast<DWORD>(std::strlen(text))};
}

const BYTE kIconBytes[] = {0, 0, 1, 0, 1, 0};

const PLATFORM_RESOURCE kAppResources[] = {String(300, "application text"),
                                           String(1, "only in the application")};
const PLATFORM_RESOURCE kLibraryResources[] = {String(300, "library text"),
                                               String(301, "only in the library"),
                                               {RT_GROUP_ICON, 135, kIconBytes, sizeof kIconBytes}};
const PLATFORM_RESOURCE kOtherResources[] = {String(301, "other library text"),
                                             String(302, "only in the other")};

// A class that the extension library registers while it loads.
CRuntimeClass g_libraryClass = {"CLibraryThing", 8, 1, nullptr, RUNTIME_CLASS(CObject), nullptr};
CRuntimeClass g_otherClass = {"COtherThing", 8, 1, nullptr, RUNTIME_CLASS(CObject), nullptr};

CString Loaded(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformSetApplicationInstance(kApp);
        ASSERT_TRUE(PlatformAttachResources(kApp, kAppResources, std::size(kAppResources)));
        ASSERT_TRUE(PlatformAttachResources(kLibrary, kLibraryResources, std::size(kLibraryResources)));
        ASSERT_TRUE(PlatformAttachResources(kOther, kOtherResources, std::size(kOtherResources)));
    }
    void TearDown() override {
        AfxTermExtensionModule(m_library, TRUE);
        AfxTermExtensionModule(m_other, TRUE);
        PlatformDetachResources(kApp);
        PlatformDetachResources(kLibrary);
        PlatformDetachResources(kOther);
        PlatformSetApplicationInstance(nullptr);
    }

    // What a library's entry point does on process attach.
    AFX_EXTENSION_MODULE& Load(AFX_EXTENSION_MODULE& state, HINSTANCE h, CRuntimeClass* pClass,
                               BOOL bSystem = FALSE) {
        AfxClassInit(pClass);
        EXPECT_TRUE(AfxInitExtensionModule(state, h));
        new CDynLinkLibrary(state, bSystem);
        return state;
    }

    AFX_EXTENSION_MODULE m_library{};
    AFX_EXTENSION_MODULE m_other{};
};

TEST_F(ModuleTest, HandlesOfTheApplication) {
    EXPECT_EQ(AfxGetInstanceHandle(), kApp);
    EXPECT_EQ(AfxGetResourceHandle(), kApp);
    AfxSetResourceHandle(kLibrary);
    EXPECT_EQ(AfxGetResourceHandle(), kLibrary);
    EXPECT_EQ(AfxGetInstanceHandle(), kApp);
    PlatformSetApplicationInstance(nullptr); // the layer's own stand-in
    EXPECT_NE(AfxGetInstanceHandle(), nullptr);
    EXPECT_NE(AfxGetInstanceHandle(), kApp);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

TEST_F(ModuleTest, FindsAndLoadsResourcesOfAModule) {
    HRSRC icon = FindResource(kLibrary, MAKEINTRESOURCE(135), RT_GROUP_ICON);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SizeofResource(kLibrary, icon), sizeof kIconBytes);
    EXPECT_EQ(LockResource(LoadResource(kLibrary, icon)), kIconBytes);
    EXPECT_EQ(FindResource(kLibrary, "#135", "#14"), icon);
    EXPECT_EQ(FindResource(kLibrary, "#135", RT_GROUP_ICON), icon);

    EXPECT_EQ(FindResource(kLibrary, MAKEINTRESOURCE(136), RT_GROUP_ICON), nullptr);
    EXPECT_EQ(FindResource(kLibrary, MAKEINTRESOURCE(135), RT_ICON), nullptr);
    EXPECT_EQ(FindResource(kLibrary, "ICON135", RT_GROUP_ICON), nullptr);
    EXPECT_EQ(FindResource(kLibrary, "#", RT_GROUP_ICON), nullptr);
    EXPECT_EQ(FindResource(kLibrary, "#99999", RT_STRING), nullptr);
    EXPECT_EQ(FindResource(Handle(0x9999), MAKEINTRESOURCE(135), RT_GROUP_ICON), nullptr);
    EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(300), RT_STRING), nullptr); // null: the application

    // A handle is good only with its own module, and only while the table is attached.
    EXPECT_EQ(LoadResource(kApp, icon), nullptr);
    EXPECT_EQ(SizeofResource(kOther, icon), 0u);
    PlatformDetachResources(kLibrary);
    EXPECT_EQ(LoadResource(kLibrary, icon), nullptr);
    EXPECT_EQ(FindResource(kLibrary, MAKEINTRESOURCE(135), RT_GROUP_ICON), nullptr);
}

TEST_F(ModuleTest, AttachRefusesBadTables) {
    EXPECT_FALSE(PlatformAttachResources(nullptr, kAppResources, 1));
    EXPECT_FALSE(PlatformAttachResources(kOther, kAppResources, -1));
    EXPECT_FALSE(PlatformAttachResources(kOther, nullptr, 2));
    EXPECT_TRUE(PlatformAttachResources(kOther, nullptr, 0));
    EXPECT_EQ(FindResource(kOther, MAKEINTRESOURCE(301), RT_STRING), nullptr); // replaced by the empty table
}

TEST_F(ModuleTest, LoadStringCopiesAndTruncates) {
    char buf[32];
    EXPECT_EQ(LoadString(kLibrary, 301, buf, sizeof buf), 19);
    EXPECT_STREQ(buf, "only in the library");
    EXPECT_EQ(LoadString(kLibrary, 301, buf, 5), 4);
    EXPECT_STREQ(buf, "only");
    EXPECT_EQ(LoadString(kLibrary, 301, buf, 1), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString(kLibrary, 999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    buf[0] = 'x';
    EXPECT_EQ(LoadString(kLibrary, 301, buf, 0), 0);
    EXPECT_EQ(buf[0], 'x');
    EXPECT_EQ(LoadString(kLibrary, 301, nullptr, 10), 0);
}

TEST_F(ModuleTest, ExtensionModuleRecordTakesTheClassesItsLibraryRegistered) {
    AFX_EXTENSION_MODULE state{};
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    EXPECT_FALSE(state.bInitialized);

    AfxClassInit(&g_libraryClass);
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), &g_libraryClass); // counts as the application's
    ASSERT_TRUE(AfxInitExtensionModule(m_library, kLibrary));
    EXPECT_EQ(m_library.hModule, kLibrary);
    EXPECT_EQ(m_library.hResource, kLibrary);
    EXPECT_EQ(m_library.pFirstSharedClass, &g_libraryClass);
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), nullptr); // not linked yet
    EXPECT_TRUE(AfxInitExtensionModule(m_library, kLibrary));     // again: nothing changes
    EXPECT_EQ(m_library.pFirstSharedClass, &g_libraryClass);

    new CDynLinkLibrary(m_library);
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), &g_libraryClass);
    EXPECT_STREQ(Loaded(301), "only in the library");

    AfxTermExtensionModule(m_library);
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), nullptr);
    CString text;
    EXPECT_FALSE(text.LoadString(301));

    new CDynLinkLibrary(m_library); // a second attach links the same classes again
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), &g_libraryClass);
}

TEST_F(ModuleTest, ResourceSearchStartsAtTheCurrentModuleThenFollowsTheChain) {
    Load(m_library, kLibrary, &g_libraryClass);
    Load(m_other, kOther, &g_otherClass);

    EXPECT_STREQ(Loaded(300), "application text");    // the current module first
    EXPECT_STREQ(Loaded(301), "only in the library"); // then the libraries in link order
    EXPECT_STREQ(Loaded(302), "only in the other");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(302), RT_STRING), kOther);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(135), RT_GROUP_ICON), kLibrary);

    CString text;
    EXPECT_FALSE(text.LoadString(999));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(999), RT_STRING), kApp);

    AfxSetResourceHandle(kLibrary);
    EXPECT_STREQ(Loaded(300), "library text");
    // The application is searched through the current handle only, as on the platform.
    EXPECT_FALSE(text.LoadString(1));
    AfxSetResourceHandle(kOther);
    EXPECT_STREQ(Loaded(301), "other library text");
    EXPECT_STREQ(Loaded(300), "library text");

    AfxSetResourceHandle(kApp);
    AfxTermExtensionModule(m_other);
    EXPECT_FALSE(text.LoadString(302));
    EXPECT_STREQ(Loaded(301), "only in the library");
}

TEST_F(ModuleTest, SystemLibrariesComeAfterTheOthers) {
    Load(m_other, kOther, &g_otherClass, TRUE);
    Load(m_library, kLibrary, &g_libraryClass);
    EXPECT_STREQ(Loaded(301), "only in the library");
    AfxTermExtensionModule(m_library);
    EXPECT_STREQ(Loaded(301), "other library text");
}

TEST_F(ModuleTest, TerminatingOneModuleLeavesTheOthersLinked) {
    Load(m_library, kLibrary, &g_libraryClass);
    Load(m_other, kOther, &g_otherClass);
    AfxTermExtensionModule(m_library);
    EXPECT_EQ(CRuntimeClass::FromName("CLibraryThing"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("COtherThing"), &g_otherClass);
    AfxTermExtensionModule(m_library, TRUE); // every library
    EXPECT_EQ(CRuntimeClass::FromName("COtherThing"), nullptr);
    AFX_EXTENSION_MODULE never{};
    AfxTermExtensionModule(never); // an uninitialised record does nothing
}

} // namespace
