// CGdiObject and its pen, brush, font, bitmap and palette classes, with the handle maps behind
// FromHandle.
#include "gdi/FrameworkHandleMap.h"
#include "gdi/FrameworkMaps.h"

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

void releaseTemporary(CGdiObject& wrapper) {
    wrapper.m_hObject = nullptr; // never deletes the handle it wraps
}

using ObjectMap = gdi::FrameworkHandleMap<HGDIOBJ, CGdiObject, releaseTemporary>;

ObjectMap& maps() {
    static ObjectMap* m = new ObjectMap; // outlives every object that detaches in a destructor
    return *m;
}

std::unique_ptr<CGdiObject> wrapperFor(HGDIOBJ h) {
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
        return std::make_unique<CPen>();
    case OBJ_BRUSH:
        return std::make_unique<CBrush>();
    case OBJ_FONT:
        return std::make_unique<CFont>();
    case OBJ_BITMAP:
        return std::make_unique<CBitmap>();
    case OBJ_PAL:
        return std::make_unique<CPalette>();
    default:
        return nullptr;
    }
}

// Attaches a handle just made for the object. An object that holds a handle takes no second one: the
// new handle is deleted rather than lost.
BOOL AttachCreated(CGdiObject& object, HGDIOBJ hCreated) {
    if (object.Attach(hCreated))
        return TRUE;
    if (hCreated)
        ::DeleteObject(hCreated);
    return FALSE;
}

} // namespace

namespace gdi {

void forgetFrameworkObject(HGDIOBJ handle) {
    maps().Forget(handle);
}

} // namespace gdi

// ---- CGdiObject ----------------------------------------------------------------------------------

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    if (!hObject)
        return nullptr;
    if (CGdiObject* pKnown = maps().Find(hObject))
        return pKnown;
    std::unique_ptr<CGdiObject> wrapper = wrapperFor(hObject);
    if (!wrapper)
        return nullptr;
    wrapper->m_hObject = hObject;
    return maps().AddTemporary(hObject, std::move(wrapper));
}

void CGdiObject::DeleteTempMap() {
    maps().DeleteTemporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (m_hObject || !hObject || maps().IsAttached(hObject))
        return FALSE;
    maps().Attach(hObject, this);
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h)
        maps().Detach(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObject(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}

// ---- CPen ----------------------------------------------------------------------------------------

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen) {
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return AttachCreated(*this, ::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) {
    return AttachCreated(*this, ::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) {
    return ::GetObject(m_hObject, sizeof(LOGPEN), pLogPen);
}

// ---- CBrush --------------------------------------------------------------------------------------

CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
    CreateHatchBrush(nIndex, crColor);
}
CBrush::CBrush(CBitmap* pBitmap) {
    CreatePatternBrush(pBitmap);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return AttachCreated(*this, ::CreateSolidBrush(crColor));
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    return AttachCreated(*this, ::CreateHatchBrush(nIndex, crColor));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return AttachCreated(*this, ::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return pBitmap ? AttachCreated(*this, ::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)))
                   : FALSE;
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) {
    return ::GetObject(m_hObject, sizeof(LOGBRUSH), pLogBrush);
}

// ---- CFont ---------------------------------------------------------------------------------------

CFont* CFont::FromHandle(HFONT hFont) {
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return AttachCreated(*this, ::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return AttachCreated(*this, ::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                             bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                             nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    LOGFONT log{};
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(log.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&log, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont)
        return FALSE;
    HDC hdc = pDC && pDC->m_hAttribDC ? pDC->m_hAttribDC : nullptr;
    HDC screen = hdc ? nullptr : ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(hdc ? hdc : screen, LOGPIXELSY);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    LOGFONT log = *lpLogFont;
    log.lfHeight = -std::abs(::MulDiv(lpLogFont->lfHeight, dpi > 0 ? dpi : 96, 720));
    return CreateFontIndirect(&log);
}

int CFont::GetLogFont(LOGFONT* pLogFont) {
    return ::GetObject(m_hObject, sizeof(LOGFONT), pLogFont);
}

// ---- CBitmap -------------------------------------------------------------------------------------

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return AttachCreated(*this, ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) {
    if (!lpBitmap)
        return FALSE;
    return CreateBitmap(lpBitmap->bmWidth, lpBitmap->bmHeight, lpBitmap->bmPlanes, lpBitmap->bmBitsPixel,
                        lpBitmap->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return pDC ? AttachCreated(*this, ::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight)) : FALSE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) {
    return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap);
}

// ---- CPalette ------------------------------------------------------------------------------------

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    return AttachCreated(*this, ::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() {
    WORD count = 0;
    return ::GetObject(m_hObject, sizeof(WORD), &count) ? count : 0;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
}

BOOL CPalette::ResizePalette(UINT nNumEntries) {
    return ::ResizePalette(static_cast<HPALETTE>(m_hObject), nNumEntries);
}
