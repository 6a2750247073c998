// The picture holder: loading along the palette path or the bitmap path, and drawing.
#include "Picture.h"

#include <platform/FileDialog.h>
#include <platform/Icons.h>
#include <platform/Wnd.h>

#include <cstring>
#include <new>

namespace {

constexpr const char* szBitmapFilter = "Bitmap files (*.BMP)|*.BMP|All files (*.*)|*.*||";
constexpr const char* szBitmapExtension = "*.bmp";

// The full path the user chooses; raises ecFileDialogFailed unless the dialog closes with OK.
CString ChooseFile() {
    CFileDialog dlg(TRUE, szBitmapExtension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, szBitmapFilter,
                    nullptr);
    if (dlg.DoModal() != IDOK)
        throw ecFileDialogFailed;
    return dlg.GetPathName();
}

} // namespace

CPicture::CPicture() {
    CClientDC dcScreen(nullptr);
    m_nStaticColors = dcScreen.GetDeviceCaps(NUMCOLORS);
}

CPicture::~CPicture() {
    Free();
}

void CPicture::Free() {
    m_pPalette.reset();
    m_pBmiPal.reset();
    DeleteBitmap();
    DeleteDib();
}

int CPicture::Open(CWnd* pParentWnd, LPCSTR pszPath, int bBitmapOnly) {
    const CString csPath = (pszPath && *pszPath) ? CString(pszPath) : ChooseFile();
    if (m_nStaticColors >= 0 && bBitmapOnly != 1)
        return LoadDib(pParentWnd, csPath);
    return LoadBitmap(csPath);
}

int CPicture::Draw(CDC* pDC, const CRect& rc) {
    return IsPalettePathInUse() ? DrawDib(pDC, rc) : DrawBitmap(pDC, rc);
}

int CPicture::GetWidth() const {
    if (IsPalettePathInUse())
        return m_pDibImage->GetWidth();
    BITMAP bm{};
    return (m_pBitmap && m_pBitmap->GetBitmap(&bm)) ? bm.bmWidth : 0;
}

int CPicture::GetHeight() const {
    if (IsPalettePathInUse())
        return m_pDibImage->GetHeight();
    BITMAP bm{};
    return (m_pBitmap && m_pBitmap->GetBitmap(&bm)) ? bm.bmHeight : 0;
}

int CPicture::LoadDib(CWnd* pParentWnd, LPCSTR pszPath) {
    std::unique_ptr<CDIB> pDib(new (std::nothrow) CDIB);
    if (!pDib)
        return CDIB::kNoMemory;
    int nResult = pDib->Load(pszPath);
    if (nResult != CDIB::kLoaded)
        return nResult;
    PalettePicture prepared;
    nResult = BuildPalette(pParentWnd, pDib.get(), prepared);
    if (nResult != 1)
        return nResult;
    nResult = MapDibColors(pDib.get(), prepared.pPalette.get());
    if (nResult != 1)
        return nResult;
    // Only a picture that is ready to draw replaces the one held, so a failure leaves that one whole.
    m_pPalette = std::move(prepared.pPalette);
    m_pBmiPal = std::move(prepared.pBmiPal);
    m_pDibImage = std::move(pDib);
    DeleteBitmap();
    return 1;
}

int CPicture::LoadBitmap(LPCSTR pszPath) {
    auto hBitmap = static_cast<HBITMAP>(::LoadImage(nullptr, pszPath, IMAGE_BITMAP, 0, 0,
                                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    auto pBitmap = std::make_unique<CBitmap>();
    if (!hBitmap)
        return 0;
    if (!pBitmap->Attach(hBitmap)) {
        ::DeleteObject(hBitmap);
        return 0;
    }
    BITMAP bm{};
    if (!pBitmap->GetBitmap(&bm) || bm.bmWidth < 1 || bm.bmHeight < 1 || !bm.bmBits)
        return 0;
    m_pBitmap = std::move(pBitmap);
    DeleteDib();
    m_pPalette.reset();
    m_pBmiPal.reset();
    return 1;
}

int CPicture::BuildPalette(CWnd* pParentWnd, CDIB* pDib, PalettePicture& prepared) {
    prepared.pBmiPal.reset(new (std::nothrow) BYTE[kDrawingHeaderSize]);
    if (!prepared.pBmiPal)
        return -4;
    // Palette index i for pixel value i: after the mapping the pixels are indices into the palette.
    std::memcpy(prepared.pBmiPal.get(), pDib->GetBitmapInfoAddress(), sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) {
        const auto wIndex = static_cast<WORD>(i);
        std::memcpy(prepared.pBmiPal.get() + sizeof(BITMAPINFOHEADER) + 2 * i, &wIndex, sizeof wIndex);
    }
    prepared.pPalette = std::make_unique<CDibPalette>();
    if (!prepared.pPalette->CreateFromDib(pDib)) {
        prepared.pPalette.reset();
        return -9;
    }
    prepared.pPalette->MakeIdentity(pParentWnd);
    return 1;
}

int CPicture::MapDibColors(CDIB* pDib, CDibPalette* pPalette) {
    if (!pPalette)
        return CDIB::kNoPalette;
    return pDib->MapColorsToPalette(pPalette);
}

int CPicture::DrawDib(CDC* pDC, const CRect& rc) {
    if (!pDC || !m_pDibImage || !m_pBmiPal || !m_pPalette)
        return 0;
    const int nHeight = m_pDibImage->GetHeight();
    const CRect rcPicture(0, 0, m_pDibImage->GetWidth(), nHeight);
    CRect rcPart;
    rcPart.IntersectRect(&rc, &rcPicture);
    CPalette* pOldPalette = pDC->SelectPalette(m_pPalette.get(), FALSE);
    pDC->RealizePalette();
    if (!rcPart.IsRectEmpty())
        ::StretchDIBits(pDC->GetSafeHdc(), rcPart.left, rcPart.top, rcPart.Width(), rcPart.Height(),
                        rcPart.left, nHeight - rcPart.bottom, rcPart.Width(), rcPart.Height(),
                        m_pDibImage->GetBitsAddress(), GetDrawingHeader(), DIB_PAL_COLORS, SRCCOPY);
    pDC->SelectPalette(pOldPalette, FALSE);
    return 1;
}

int CPicture::DrawBitmap(CDC* pDC, const CRect& rc) {
    if (!pDC)
        return 0;
    if (!m_pBitmap)
        return 1;
    CDC dcMemory;
    if (!dcMemory.CreateCompatibleDC(pDC))
        return 1;
    CBitmap* pOldBitmap = dcMemory.SelectObject(m_pBitmap.get());
    pDC->BitBlt(rc.left, rc.top, GetWidth(), GetHeight(), &dcMemory, 0, 0, SRCCOPY);
    dcMemory.SelectObject(pOldBitmap);
    return 1;
}

int CPicture::DeleteDib() {
    const int nHeld = m_pDibImage ? 1 : 0;
    m_pDibImage.reset();
    return nHeld;
}

int CPicture::DeleteBitmap() {
    const int nHeld = m_pBitmap ? 1 : 0;
    m_pBitmap.reset();
    return nHeld;
}

bool CPicture::IsPalettePathInUse() const {
    return m_nStaticColors >= 0 && m_pDibImage && !m_pBitmap;
}
