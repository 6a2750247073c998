// Loading and unloading the library, and every module-wide variable. The variables are defined here,
// in one unit, because their order of definition is their order of construction at load (and the
// reverse at unload). The module registration comes last and this unit is linked last, so the entry
// point's attach work runs after every module-wide object of the library is constructed, and its
// detach work before any is destroyed.
#include <DerOde.h>

#include "DIB.h"
#include "DragWatch.h"
#include "ModuleState.h"

#include <platform/Gdi.h>
#include <platform/Icons.h>
#include <platform/Module.h>
#include <platform/ModuleLoader.h>
#include <platform/Resources.h>
#include <platform/Window.h>
#include <platform/Wnd.h>

// ---- Module-wide variables, in load order ----------------------------------------------------------

CString g_csViewOn = "On";
CString g_csViewOff = "Off";
CString g_dbZizDes = "KIVDES";
CString g_dbNetCnf = "NETCNF";
CString g_dbDerOde = "DERODE";
CString g_csSymbolPath = "";
CSymbolImgList g_silSymbols;
CString CDerOdeect::m_csOn = "on";
CString CDerOdeect::m_csOff = "off";
CString g_csApplPicDir = "";
// The bitmap class's one registration for serialisation.
static const AFX_CLASSINIT g_initDIBClass(RUNTIME_CLASS(CDIB));
CString g_csParmViewOn = "On";
CString g_csParmViewOff = "Off";

// Plain variables hold their values from the start.
HINSTANCE g_hDerOdeInstance = nullptr;
float g_fViewRatioX = 1.0f;
float g_fViewRatioY = 1.0f;
float g_fParmViewRatioX = 1.0f;
float g_fParmViewRatioY = 1.0f;
int CDerOdeect::m_bUseCustTxt = 0;
CToolTipCtrl* CDerOdeect::m_pToolTip = nullptr;
int CDerOdeect::m_iToolTipCount = 0;
CWnd* CDerOdeect::m_pWnd = nullptr;
int CDerOdeect::m_bMoveViews = 0;
int CDerOdeect::m_bMoveParmView = 0;
unsigned CDragWatch::s_nLosses = 0;

// The library's compiled-in resources: the built-in symbols and the string table.
extern const PLATFORM_RESOURCE g_DerOdeResources[];
extern const int g_DerOdeResourceCount;

namespace {

AFX_EXTENSION_MODULE g_extensionModule = {};

// The window class the host may use for its mimic windows.
constexpr const char* kMimicWindowClass = "ZOREDUV";
// The built-in symbol "trevask".
constexpr UINT kMimicWindowIconId = 135;

} // namespace

// ---- Entry point -----------------------------------------------------------------------------------

// Also called with the thread notifications, which change nothing.
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID /*lpReserved*/) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extensionModule, hInstance))
            return 0;
        // Links the library's resources and classes into the host's search chains; the framework
        // deletes it when the module is terminated.
        new CDynLinkLibrary(g_extensionModule);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_extensionModule);
    }
    g_hDerOdeInstance = hInstance;
    return 1;
}

int InitObjDll(CWnd* /*pWnd*/) {
    const LPCSTR lpszIcon = MAKEINTRESOURCE(kMimicWindowIconId);
    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_NOCLOSE;
    wc.lpfnWndProc = DefWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = LoadIcon(AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON), lpszIcon);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kMimicWindowClass;
    return AfxRegisterClass(&wc) ? 1 : 0;
}

PLATFORM_DECLARE_MODULE(DllMain, g_DerOdeResources, g_DerOdeResourceCount);
