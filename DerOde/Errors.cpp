// Error reports the host can fetch or show: the collected symbol-loading errors and the database
// error box.
#include <DerOde.h>

#include "ModuleState.h"

#include <platform/MessageBox.h>
#include <platform/Module.h>
#include <ri32/Texts.h>

namespace {

// Error sources of GetLastError.
constexpr int kSourceSymbols = 1;

// Where the text of the database error box is registered.
constexpr const char* kTextModule = "ZOREDUV";
constexpr short kDbErrorTextId = 300;

// Makes the library's own resources the framework's current ones for as long as it lives.
class CLibraryResources {
public:
    CLibraryResources() : m_hPrevious(AfxGetResourceHandle()) { AfxSetResourceHandle(g_hDerOdeInstance); }
    ~CLibraryResources() { AfxSetResourceHandle(m_hPrevious); }
    CLibraryResources(const CLibraryResources&) = delete;
    CLibraryResources& operator=(const CLibraryResources&) = delete;

private:
    HINSTANCE m_hPrevious;
};

} // namespace

int CDerOdeect::GetLastError(int nSource, CString& csError) {
    if (nSource == kSourceSymbols)
        return g_silSymbols.GetLastError(csError);
    return 0;
}

CString CDerOdeect::GetLastErrorText(int nSource) {
    CString csError;
    GetLastError(nSource, csError);
    return csError;
}

int TranslateDbError(int nRc, CString /*csUnused1*/, CString /*csUnused2*/, CString /*csUnused3*/) {
    const CLibraryResources libraryResources;
    CString csText;
    QOGetStringTxt(kTextModule, kDbErrorTextId, csText);
    CString csMessage;
    csMessage.Format("%s\nnRc = %d", static_cast<const char*>(csText), nRc);
    AfxMessageBox(csMessage, MB_OK, 0);
    return 1;
}
