// The symbol image list: every symbol asked for once, as an icon in a 32 x 32 and a 16 x 16 image
// list, loaded from the symbol directory, from the built-in icons or, failing both, the stock logo.
#include <DerOde.h>

#include "ModuleState.h"
#include "PlainFileName.h"

#include <platform/DC.h>
#include <platform/Icons.h>
#include <platform/Module.h>
#include <platform/Resources.h>

#include <cstring>
#include <string_view>

namespace {

struct BuiltInSymbol {
    std::string_view name;
    WORD wResourceId;
};

// In the order SetSymbolPath loads them and a failed name is compared with them.
constexpr BuiltInSymbol kBuiltInSymbols[] = {
    {"shortcut", 144}, {"exclamat", 138}, {"kiverr", 131},  {"initwait", 140}, {"alarm", 132},
    {"comp", 134},     {"defrost", 136},  {"door", 137},    {"fan", 139},      {"off", 141},
    {"on", 142},       {"redhand", 143},  {"snowflk", 145}, {"standby", 146},  {"transp", 147},
    {"casectrl", 133}, {"trevask", 135},
};

// The built-in icon of that (lower-case) name from this module's resources, or null.
HICON LoadBuiltInSymbol(const CString& csName) {
    const std::string_view name(csName, static_cast<std::size_t>(csName.GetLength()));
    for (const BuiltInSymbol& symbol : kBuiltInSymbols) {
        if (symbol.name != name)
            continue;
        const HINSTANCE hPrevious = AfxGetResourceHandle();
        if (g_hDerOdeInstance)
            AfxSetResourceHandle(g_hDerOdeInstance);
        auto hIcon = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(symbol.wResourceId),
                                                  IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        AfxSetResourceHandle(hPrevious);
        return hIcon;
    }
    return nullptr;
}

CSymbolImgList::ImageData* FindEntry(CSymbolImgList::ImageData* pFirst, const CString& csName) {
    for (CSymbolImgList::ImageData* p = pFirst; p; p = p->pNext)
        if (p->csName == csName)
            return p;
    return nullptr;
}

// The entry with that name, or the last entry when none has it; null for an empty list.
CSymbolImgList::ImageData* FindEntryOrLast(CSymbolImgList::ImageData* pFirst, const CString& csName) {
    CSymbolImgList::ImageData* p = pFirst;
    while (p && p->csName != csName && p->pNext)
        p = p->pNext;
    return p;
}

} // namespace

CSymbolImgList::CSymbolImgList() : m_pFirst(nullptr), m_nErrors(0) {}

CSymbolImgList::~CSymbolImgList() {
    m_nErrors = 0;
    while (m_pFirst) {
        ImageData* pNext = m_pFirst->pNext;
        delete m_pFirst;
        m_pFirst = pNext;
    }
    m_ilLarge.DeleteImageList();
    m_ilSmall.DeleteImageList();
}

int CSymbolImgList::Create(CString csPath) {
    if (m_pFirst || !m_csPath.IsEmpty())
        return 1;
    m_csPath = csPath;
    m_ilLarge.DeleteImageList();
    m_ilSmall.DeleteImageList();
    m_ilLarge.Create(32, 32, ILC_MASK, 2, 2);
    m_ilSmall.Create(16, 16, ILC_MASK, 2, 2);
    m_ilLarge.SetBkColor(CLR_NONE);
    m_ilSmall.SetBkColor(CLR_NONE);
    return 1;
}

int CSymbolImgList::Create(CString csPath, int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    m_csPath = csPath;
    m_ilSmall.DeleteImageList();
    m_ilLarge.DeleteImageList();
    m_ilSmall.Create(cx, cy, nFlags, nInitial, nGrow);
    return m_ilLarge.Create(cx, cy, nFlags, nInitial, nGrow);
}

int CSymbolImgList::SetSymbolPath(CString csPath) {
    m_csPath = csPath;
    for (const BuiltInSymbol& symbol : kBuiltInSymbols)
        ReadImage(CString(symbol.name.data(), static_cast<int>(symbol.name.size())));
    return 1;
}

CString CSymbolImgList::GetSymbolPath() {
    return m_csPath;
}

int CSymbolImgList::ReadImage(CString csName) {
    if (csName.IsEmpty())
        return 0;
    csName.MakeLower();
    ImageData* p = FindEntryOrLast(m_pFirst, csName);
    if (!p)
        m_pFirst = LoadFile(csName);
    else if (p->csName != csName)
        p->pNext = LoadFile(csName);
    return 1;
}

int CSymbolImgList::ReadImage(DERODEECT obj) {
    for (const DERODESYMBOL& symbol : obj.aSymbols) {
        // A host may fill all nine bytes: the name ends at the field's end at the latest.
        const auto nLength = static_cast<int>(strnlen(symbol.szSymbol, sizeof symbol.szSymbol));
        if (nLength > 0)
            ReadImage(CString(symbol.szSymbol, nLength));
    }
    return 1;
}

int CSymbolImgList::ReadImage(CString csName, HICON hIcon) {
    if (csName.IsEmpty() || !hIcon || m_csPath.IsEmpty())
        return 0;
    auto* pNew = new ImageData;
    InitImageData(pNew);
    csName.MakeLower();
    pNew->nIndex = m_ilLarge.Add(hIcon);
    pNew->csName = csName;
    m_ilSmall.Add(hIcon);

    ImageData* p = FindEntryOrLast(m_pFirst, csName);
    if (!p) {
        m_pFirst = pNew;
    } else if (p->csName != csName) {
        p->pNext = pNew;
    } else {
        // The name is loaded: the new icon takes the place of its image. Both lists received it at
        // the same position, so they stay paired; the old images stay unused.
        if (pNew->nIndex >= 0)
            p->nIndex = pNew->nIndex;
        delete pNew;
    }
    return 1;
}

HICON CSymbolImgList::GetImage(CString csName, int bSmall) {
    csName.MakeLower();
    ImageData* p = FindEntry(m_pFirst, csName);
    if (!p) {
        ReadImage(csName);
        p = FindEntry(m_pFirst, csName);
    }
    if (!p)
        return nullptr;
    return (bSmall ? m_ilSmall : m_ilLarge).ExtractIcon(p->nIndex);
}

int CSymbolImgList::Draw(CDC* pDC, CString csName, CPoint pt, UINT nStyle, int bSmall) {
    if (!pDC || csName.IsEmpty())
        return 0;
    csName.MakeLower();
    const ImageData* p = FindEntry(m_pFirst, csName);
    if (!p)
        return 0;
    // The image list's own result is not looked at: an entry whose image could not be added draws
    // nothing and still counts as drawn.
    (bSmall ? m_ilSmall : m_ilLarge).Draw(pDC, p->nIndex, pt, nStyle);
    return 1;
}

COLORREF CSymbolImgList::SetBkColor(COLORREF cr) {
    m_ilSmall.SetBkColor(cr);
    return m_ilLarge.SetBkColor(cr);
}

COLORREF CSymbolImgList::GetBkColor() const {
    return m_ilLarge.GetBkColor();
}

int CSymbolImgList::GetLastError(CString& csError) {
    csError = m_csErrors;
    m_csErrors.Empty();
    const int nErrors = m_nErrors;
    m_nErrors = 0;
    return nErrors;
}

CSymbolImgList::ImageData* CSymbolImgList::LoadFile(CString csName) {
    if (m_csPath.IsEmpty() || csName.IsEmpty())
        return nullptr;
    auto* pData = new ImageData;
    InitImageData(pData);
    const CString csFile = m_csPath + csName + ".ico";

    HICON hIcon = nullptr;
    if (IsPlainFileName(csName))
        hIcon = static_cast<HICON>(LoadImage(nullptr, csFile, IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    if (!hIcon)
        hIcon = LoadBuiltInSymbol(csName);
    // The icons loaded here are needed only for the two additions; the stock logo is shared.
    const bool bOwnIcon = hIcon != nullptr;
    if (!hIcon) {
        m_csErrors += csFile;
        m_csErrors += '\n';
        ++m_nErrors;
        hIcon = ::LoadIcon(nullptr, IDI_WINLOGO);
    }

    pData->nIndex = m_ilLarge.Add(hIcon);
    pData->csName = csName;
    pData->pNext = nullptr;
    m_ilSmall.Add(hIcon);
    if (bOwnIcon)
        DestroyIcon(hIcon);
    return pData;
}

void CSymbolImgList::InitImageData(ImageData* pData) {
    pData->csName.Empty();
    pData->nIndex = -1;
    pData->pNext = nullptr;
}

// ---- The controller object's access to the module's symbol list ----------------------------------

int CDerOdeect::ReadImage(CString csName, HICON hIcon) {
    return g_silSymbols.ReadImage(csName, hIcon);
}

HICON CDerOdeect::GetImage(CString csName, int bSmall) {
    return g_silSymbols.GetImage(csName, bSmall);
}

int CDerOdeect::SetSymbolPath(CString csPath) {
    return g_silSymbols.SetSymbolPath(csPath);
}

CString CDerOdeect::GetSymbolPath() {
    return g_silSymbols.GetSymbolPath();
}
