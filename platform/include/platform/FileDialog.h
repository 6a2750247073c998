// The framework's file dialog, CFileDialog. Nothing is shown on this machine: a handler answers the
// dialog, as a handler answers message boxes. The default handler cancels, so a program that asks for
// a file without a host or test to answer gets IDCANCEL.
#pragma once

#include <platform/CString.h>
#include <platform/Export.h>
#include <platform/MessageBox.h>
#include <platform/WinTypes.h>

#include <functional>

class CWnd;

// ---- Host extras (names of our own) ------------------------------------------------------------------

// What a dialog was shown with: the constructor's arguments as given (null texts empty).
struct PlatformFileDialogRequest {
    BOOL bOpenFileDialog;
    CString csDefExt;
    CString csFileName;
    DWORD dwFlags;
    CString csFilter;
    HWND hWndParent; // null without a parent window
};

// The user's answer: nResult IDOK with the chosen full path, or IDCANCEL.
struct PlatformFileDialogAnswer {
    int nResult;
    CString csPathName;
};

// Answers every file dialog from now on; an empty handler restores the default one, which cancels.
// Returns the handler that was installed before.
using PlatformFileDialogHandler = std::function<PlatformFileDialogAnswer(const PlatformFileDialogRequest&)>;
PLATFORM_API PlatformFileDialogHandler PlatformSetFileDialogHandler(PlatformFileDialogHandler handler);

// ---- The framework's class -------------------------------------------------------------------------

// Options (the OPENFILENAME flags).
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class PLATFORM_API CFileDialog {
public:
    // lpszFilter holds pairs of a description and a pattern, each ended by '|', the whole ended by
    // "||", e.g. "Text files (*.txt)|*.txt||". Null texts count as empty.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Asks the handler. IDOK when it chose a file, else IDCANCEL. An open dialog with
    // OFN_FILEMUSTEXIST never closes on a name that is not an existing file (the real dialog keeps
    // asking); the handler cannot be asked again, so such an answer counts as cancelled.
    virtual INT_PTR DoModal();
    // The chosen file's full path after IDOK; before, the initial file name.
    CString GetPathName() const { return m_csPathName; }

private:
    PlatformFileDialogRequest m_request;
    CString m_csPathName;
};
