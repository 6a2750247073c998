#include <platform/MessageBox.h>
#include <platform/Module.h>
#include <platform/Resources.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Shown {
    std::string text;
    UINT type = 0;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformSetMessageBoxHandler(nullptr); }
};

TEST_F(MessageBoxTest, HandlerSeesTheTextAndGivesTheAnswer) {
    Shown shown;
    PlatformSetMessageBoxHandler([&](const char* text, UINT type) {
        shown = {text, type};
        return IDCANCEL;
    });
    EXPECT_EQ(AfxMessageBox("Error accessing database\nnRc = -5", MB_OKCANCEL | MB_ICONSTOP), IDCANCEL);
    EXPECT_EQ(shown.text, "Error accessing database\nnRc = -5");
    EXPECT_EQ(shown.type, MB_OKCANCEL | MB_ICONSTOP);
    EXPECT_EQ(AfxMessageBox(static_cast<LPCSTR>(nullptr)), IDCANCEL);
    EXPECT_EQ(shown.text, "");
    EXPECT_EQ(shown.type, MB_OK);
}

TEST_F(MessageBoxTest, InstallingReturnsThePreviousHandler) {
    PlatformMessageBoxHandler first = [](const char*, UINT) { return IDYES; };
    PlatformSetMessageBoxHandler(first);
    PlatformMessageBoxHandler previous = PlatformSetMessageBoxHandler([](const char*, UINT) { return IDNO; });
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous("", 0), IDYES);
    EXPECT_EQ(AfxMessageBox("q", MB_YESNO), IDNO);
    PlatformSetMessageBoxHandler(previous);
    EXPECT_EQ(AfxMessageBox("q", MB_YESNO), IDYES);
}

TEST_F(MessageBoxTest, DefaultWritesToStandardErrorAndPressesTheDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK}, // a default past the buttons falls on the last one
        {0xE, IDOK},                   // an unknown button set answers as MB_OK
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AfxMessageBox("to the log", c.type), c.answer) << c.type;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to the log\n");
    }
}

TEST_F(MessageBoxTest, PromptByIdComesFromTheResourceChain) {
    const char text[] = "Error accessing database";
    const PLATFORM_RESOURCE strings[] = {{RT_STRING, 300, text, sizeof text - 1}};
    const HINSTANCE app = reinterpret_cast<HINSTANCE>(0x4000);
    PlatformSetApplicationInstance(app);
    PlatformAttachResources(app, strings, 1);
    Shown shown;
    PlatformSetMessageBoxHandler([&](const char* t, UINT type) {
        shown = {t, type};
        return IDOK;
    });
    EXPECT_EQ(AfxMessageBox(300), IDOK);
    EXPECT_EQ(shown.text, text);
    EXPECT_EQ(AfxMessageBox(301, MB_YESNO), IDOK);
    EXPECT_EQ(shown.text, "");
    EXPECT_EQ(shown.type, MB_YESNO);
    PlatformDetachResources(app);
    PlatformSetApplicationInstance(nullptr);
}

} // namespace
