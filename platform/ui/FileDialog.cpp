// CFileDialog: the dialog's question goes to the installed handler, whose answer stands for the
// user's choice.
#include <platform/FileDialog.h>
#include <platform/Wnd.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

PlatformFileDialogAnswer CancelEveryDialog(const PlatformFileDialogRequest&) {
    return {IDCANCEL, CString()};
}

PlatformFileDialogHandler& CurrentHandler() {
    static PlatformFileDialogHandler handler = CancelEveryDialog;
    return handler;
}

CString TextOrEmpty(LPCSTR psz) {
    return psz ? CString(psz) : CString();
}

bool IsExistingFile(const CString& csPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(static_cast<const char*>(csPath)), ec);
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_request{bOpenFileDialog, TextOrEmpty(lpszDefExt), TextOrEmpty(lpszFileName),
                dwFlags,         TextOrEmpty(lpszFilter), pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr},
      m_csPathName(m_request.csFileName) {}

INT_PTR CFileDialog::DoModal() {
    const PlatformFileDialogAnswer answer = CurrentHandler()(m_request);
    if (answer.nResult != IDOK || answer.csPathName.IsEmpty())
        return IDCANCEL;
    const bool bMustExist = m_request.bOpenFileDialog && (m_request.dwFlags & OFN_FILEMUSTEXIST);
    if (bMustExist && !IsExistingFile(answer.csPathName))
        return IDCANCEL;
    m_csPathName = answer.csPathName;
    return IDOK;
}

PlatformFileDialogHandler PlatformSetFileDialogHandler(PlatformFileDialogHandler handler) {
    PlatformFileDialogHandler previous = std::move(CurrentHandler());
    CurrentHandler() = handler ? std::move(handler) : PlatformFileDialogHandler(CancelEveryDialog);
    return previous;
}
