// CFileDialog: what the handler is shown, and which answers close the dialog with a file.
#include <platform/FileDialog.h>
#include <platform/Wnd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Installs a handler for the test and puts the previous one back.
class ScopedFileDialogHandler {
public:
    explicit ScopedFileDialogHandler(PlatformFileDialogHandler handler)
        : m_previous(PlatformSetFileDialogHandler(std::move(handler))) {}
    ~ScopedFileDialogHandler() { PlatformSetFileDialogHandler(std::move(m_previous)); }
    ScopedFileDialogHandler(const ScopedFileDialogHandler&) = delete;
    ScopedFileDialogHandler& operator=(const ScopedFileDialogHandler&) = delete;

private:
    PlatformFileDialogHandler m_previous;
};

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_existing) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    const std::filesystem::path m_dir =
        std::filesystem::temp_directory_path() / ("derode-filedialog-" + std::to_string(::getpid()));
    const std::string m_existing = (m_dir / "chosen.bmp").string();
};

} // namespace

TEST_F(FileDialogTest, WithoutAHandlerEveryDialogIsCancelled) {
    CFileDialog dlg(TRUE, "bmp", "start.bmp");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "start.bmp") << "the initial name stays";
}

TEST_F(FileDialogTest, TheHandlerIsShownTheArgumentsAsGiven) {
    std::optional<PlatformFileDialogRequest> shown;
    ScopedFileDialogHandler handler([&](const PlatformFileDialogRequest& r) {
        shown = r;
        return PlatformFileDialogAnswer{IDCANCEL, CString()};
    });
    WNDCLASS wc{};
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = "FileDialogParent";
    AfxRegisterClass(&wc);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "FileDialogParent", "p", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CFileDialog dlg(TRUE, "*.bmp", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Bitmaps (*.BMP)|*.BMP||",
                    &parent);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->bOpenFileDialog);
    EXPECT_EQ(shown->csDefExt, "*.bmp");
    EXPECT_EQ(shown->csFileName, "");
    EXPECT_EQ(shown->dwFlags, 0x1004U);
    EXPECT_EQ(shown->csFilter, "Bitmaps (*.BMP)|*.BMP||");
    EXPECT_EQ(shown->hWndParent, parent.m_hWnd);

    CFileDialog defaults(FALSE);
    defaults.DoModal();
    EXPECT_FALSE(shown->bOpenFileDialog);
    EXPECT_EQ(shown->dwFlags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_EQ(shown->hWndParent, nullptr);
}

TEST_F(FileDialogTest, OnlyAnAnswerWithAUsableFileClosesWithOk) {
    const std::string missing = (m_dir / "missing.bmp").string();
    struct Case {
        const char* what;
        BOOL bOpen;
        DWORD dwFlags;
        int nAnswer;
        std::string path;
        INT_PTR nExpected;
    };
    const Case cases[] = {
        {"an existing file", TRUE, OFN_FILEMUSTEXIST, IDOK, m_existing, IDOK},
        {"a missing file that must exist", TRUE, OFN_FILEMUSTEXIST, IDOK, missing, IDCANCEL},
        {"a directory that must be a file", TRUE, OFN_FILEMUSTEXIST, IDOK, m_dir.string(), IDCANCEL},
        {"a missing file that may be new", TRUE, 0, IDOK, missing, IDOK},
        {"a new file to save", FALSE, OFN_FILEMUSTEXIST, IDOK, missing, IDOK},
        {"ok without a path", TRUE, 0, IDOK, "", IDCANCEL},
        {"cancel with a path", TRUE, 0, IDCANCEL, m_existing, IDCANCEL},
        {"another answer", TRUE, 0, IDABORT, m_existing, IDCANCEL},
    };
    for (const Case& c : cases) {
        ScopedFileDialogHandler handler([&](const PlatformFileDialogRequest&) {
            return PlatformFileDialogAnswer{c.nAnswer, CString(c.path.c_str())};
        });
        CFileDialog dlg(c.bOpen, nullptr, "initial", c.dwFlags);
        EXPECT_EQ(dlg.DoModal(), c.nExpected) << c.what;
        EXPECT_EQ(dlg.GetPathName(), c.nExpected == IDOK ? c.path.c_str() : "initial") << c.what;
    }
}

TEST_F(FileDialogTest, AnEmptyHandlerRestoresTheCancellingDefault) {
    PlatformSetFileDialogHandler([&](const PlatformFileDialogRequest&) {
        return PlatformFileDialogAnswer{IDOK, m_existing.c_str()};
    });
    EXPECT_EQ(CFileDialog(TRUE).DoModal(), IDOK);
    PlatformSetFileDialogHandler(nullptr);
    EXPECT_EQ(CFileDialog(TRUE).DoModal(), IDCANCEL);
}
