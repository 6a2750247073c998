// The title view of a parameter view, and the mimic references (links to other mimics) that the host
// stores on parameter views.
#include "ParmTitleView.h"

#include "ParmViewCoordinator.h"
#include "RecordFields.h"
#include "SavedDcState.h"
#include "Tint.h"

#include <platform/ImageList.h>
#include <platform/Wnd.h>

namespace {

// Offsets of a title view from its origin, as unsigned 16-bit values: (-10, -25).
constexpr WORD nTitleOffsetX = 65526;
constexpr WORD nTitleOffsetY = 65511;
constexpr BYTE byNoParameter = 255;

// The title ends this far above the origin.
constexpr int nTitleGap = 2;

// Where the link symbol goes, as an offset back from the origin.
constexpr CPoint ptLinkWithoutTitle(13, 21);
constexpr CPoint ptLinkWithTitle(11, 35);
constexpr CPoint ptInitialLinkWithoutTitle(11, 21);
constexpr CPoint ptInitialLinkWithTitle(11, 32);
// The link square of a parameter view without title: (origin x - 13, origin y) to 11 by 11.
constexpr int nLinkSquareLeft = 13;
constexpr int nLinkSquareSize = 11;

} // namespace

CParmTitleView::CParmTitleView(CPoint ptOrigin, CString csTitle, int /*nUnused*/)
    : CObjView(ptOrigin.x, ptOrigin.y, nullptr),
      m_ptLinkOffset(csTitle.IsEmpty() ? ptInitialLinkWithoutTitle : ptInitialLinkWithTitle),
      m_csTitle(csTitle) {
    m_nKind = nKindTitle;
    m_nOffsetX = nTitleOffsetX;
    m_nOffsetY = nTitleOffsetY;
    for (BYTE& byParId : m_byParId)
        byParId = byNoParameter;
    m_nFlags = nViewSmall;
}

CParmTitleView::~CParmTitleView() = default;

int CParmTitleView::SetTitle(CString csTitle) {
    m_csTitle = csTitle;
    m_bChanged = 1;
    return 1;
}

CString CParmTitleView::GetTitle() const {
    return m_csTitle;
}

void CParmTitleView::SetMimicRef(unsigned short nRef, const CString& csMimic) {
    m_bChanged = 1;
    m_nMimicRef = nRef;
    m_csMimicRef = csMimic;
}

unsigned short CParmTitleView::GetMimicRef(CString& csMimic) const {
    csMimic = m_csMimicRef;
    return m_nMimicRef;
}

int CParmTitleView::AddToolTip(CWnd* /*pWnd*/, CToolTipCtrl* /*pToolTip*/, UINT /*nId*/, CString* /*pText*/) {
    return 1;
}

void CParmTitleView::RecalcSize(CWnd* pWnd) {
    // Coordinates wrap as the platform's do, so an origin at the ends of the range cannot overflow.
    const CPoint& ptOrigin = m_ptOrigin;
    // The unit square just above and to the left of the origin.
    CRect rc(ptOrigin - CSize(1, 1), ptOrigin);
    if (!m_csTitle.IsEmpty()) {
        CClientDC dc(pWnd);
        const CSize szText = dc.GetTextExtent(m_csTitle);
        m_ptText = ptOrigin - CSize(0, szText.cy) - CSize(0, nTitleGap);
        rc = CRect(m_ptText, ptOrigin + CSize(szText.cx, -nTitleGap));
    }
    if (m_nMimicRef != 0) {
        if (m_csTitle.IsEmpty()) {
            const CPoint ptLink = ptOrigin - CSize(nLinkSquareLeft, 0);
            rc = CRect(ptLink, CSize(nLinkSquareSize, nLinkSquareSize));
            m_ptLinkOffset = ptLinkWithoutTitle;
        } else {
            rc.InflateRect(m_sizeLinkGap.cx, 0, 0, 0);
            m_ptLinkOffset = ptLinkWithTitle;
        }
    }
    if (rc != m_rect) {
        m_bChanged = 1;
        m_rect = rc;
    }
    if (m_pNext)
        m_pNext->RecalcSize(pWnd);
}

BOOL CParmTitleView::DrawView(CDC* pDC) {
    if (pDC) {
        // The title is written in the colours of the host's context, and its mapping mode is the
        // host's again afterwards.
        const CSavedDcState saved(pDC);
        pDC->SetMapMode(MM_TEXT);
        if (m_nFlags & nViewSelected)
            TintRect(pDC, m_rect, crSelectionTint);
        if (!m_csTitle.IsEmpty())
            pDC->ExtTextOut(m_ptText.x, m_ptText.y, 0, &m_rect, m_csTitle, nullptr);
        if (m_nMimicRef != 0)
            g_silSymbols.Draw(pDC, "ShortCut", m_ptOrigin - CSize(m_ptLinkOffset), ILD_TRANSPARENT, 0);
    }
    m_bChanged = 1;
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Mimic references on the controller chain

CParmTitleView* CDerOdeect::FindTitleView(const APPLKEY& key) const {
    const CDerOdeect* pElement = this;
    while (pElement && !FieldEquals(pElement->m_csSysAdr, key.szSysAdr))
        pElement = pElement->m_pNext;
    // Only the first element with the address is asked; the type name is not compared.
    if (!pElement)
        return nullptr;
    for (CParmViewCoordinator* pView = pElement->m_pFirstParmView; pView; pView = pView->m_pNext)
        if (pView->m_nPosX == key.nPosX && pView->m_nPosY == key.nPosY &&
            FieldEquals(pView->m_csMimic, key.szMimic))
            return pView->m_pTitleView;
    return nullptr;
}

void CDerOdeect::SetMimicRef(const APPLKEY& key, unsigned short nRef, const CString& csMimic) {
    if (CParmTitleView* pTitleView = FindTitleView(key))
        pTitleView->SetMimicRef(nRef, csMimic);
}

unsigned short CDerOdeect::GetMimicRef(const APPLKEY& key, CString& csMimic) const {
    if (const CParmTitleView* pTitleView = FindTitleView(key))
        return pTitleView->GetMimicRef(csMimic);
    return 0xFFFF;
}
