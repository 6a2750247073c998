// The text view: lead text, value and trail text on one line, with the value column shared by the
// text views of a parameter view.
#include "TextView.h"

#include "ModuleState.h"
#include "RecordFields.h"
#include "SavedDcState.h"

#include <platform/GdiObjects.h>
#include <platform/Wnd.h>

#include <algorithm>

namespace {

constexpr const char* szDefaultFontName = "MS Sans Serif";
constexpr int nDefaultFontSize = 80;
constexpr int nMinFontSize = 1;
constexpr int nMaxFontSize = 1000;
// The font measured with when the view's own cannot be made.
constexpr const char* szFallbackFontName = "System";
constexpr int nFallbackFontSize = 80;

// Room between the longest lead and the value column.
constexpr int nValueColumnGap = 5;

constexpr const char* szNoValue = "****";

// Parameter type bytes (byParType) and how their values are shown.
constexpr BYTE byTypeInteger = 0;
constexpr BYTE byTypeBoolean = 248;
constexpr BYTE byTypeInteger2 = 249;
constexpr BYTE byTypeOneDecimal = 250;
constexpr BYTE byTypeFiveDecimals = 251;
constexpr BYTE byTypeInteger3 = 252;
constexpr BYTE byTypeOneDecimal2 = 253;

bool IsNumericType(BYTE byType) {
    return byType == byTypeInteger || (byType >= byTypeInteger2 && byType <= byTypeOneDecimal2);
}

// The test value ramps between these, one step at a time.
constexpr float fTestRampLimit = 100.0f;

CString IntegerText(float fValue) {
    CString csText;
    csText.Format("%d", static_cast<int>(fValue)); // the caller keeps |fValue| below 1e8
    return csText;
}

// Selects a view's font into a context for one measurement or drawing and restores the previous one.
// Without a font the context keeps its own.
class CFontSelection {
public:
    CFontSelection(CDC* pDC, CFont* pFont) : m_pDC(pDC), m_pOld(pFont ? pDC->SelectObject(pFont) : nullptr) {}
    ~CFontSelection() {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    CFontSelection(const CFontSelection&) = delete;
    CFontSelection& operator=(const CFontSelection&) = delete;

private:
    CDC* m_pDC;
    CFont* m_pOld;
};

} // namespace

CTextView::CTextView(int x, int y, float* pCell) : CObjView(x, y, pCell) {
    m_nKind = nKindText;
    g_csViewOn = "On";
    g_csViewOff = "Off";
}

BOOL CTextView::CreateViewFont(CFont& font, CDC* pDC, bool bFallback) const {
    if (font.CreatePointFont(m_nFontSize, m_csFontName, pDC))
        return 1;
    return bFallback && font.CreatePointFont(nFallbackFontSize, szFallbackFontName, pDC);
}

float CTextView::ShownValue() const {
    if (m_bTestMode)
        return m_fTestValue;
    return m_pValue ? *m_pValue : fCellNoValue;
}

CString CTextView::FormatValue() {
    const float fValue = ShownValue();
    // Written so that a NaN, which compares false with everything, counts as no value.
    const bool bInRange = fValue > fCellNoValue && fValue < fCellOutOfRange;
    if ((m_nFlags & (nViewCrossed | nViewOutOfRange)) || !bInRange)
        return szNoValue;
    switch (m_byParType) {
    case byTypeInteger:
    case byTypeInteger2:
    case byTypeInteger3:
        return IntegerText(fValue);
    case byTypeBoolean:
        return static_cast<int>(fValue) == 1 ? g_csViewOn : g_csViewOff;
    case byTypeOneDecimal:
    case byTypeOneDecimal2:
        return ftoa(fValue, 1);
    case byTypeFiveDecimals:
        return ftoa(fValue, 5);
    default:
        return CString();
    }
}

BOOL CTextView::SetViewData(DERODEECT& obj) {
    if (!CObjView::SetViewData(obj) || obj.byKind != nKindText)
        return 0;

    m_bLeadDesc = FieldEquals(szUseDescription, obj.szLeadText);
    if (m_bLeadDesc) {
        FetchDescription(&obj, m_csLead, 0);
    } else {
        m_csLead = FieldText(obj.szLeadText);
        if (!m_csLead.IsEmpty() && m_csLead[m_csLead.GetLength() - 1] != ' ')
            m_csLead += ' ';
    }

    m_bTrailDesc = FieldEquals(szUseDescription, obj.szTrailText);
    if (m_bTrailDesc) {
        FetchDescription(&obj, m_csTrail, 0);
        m_csTrail = ' ' + m_csTrail;
    } else {
        m_csTrail = FieldText(obj.szTrailText);
        if (m_csTrail.IsEmpty() || m_csTrail[0] != ' ')
            m_csTrail = ' ' + m_csTrail;
    }

    m_csFontName = FieldText(obj.szFontName);
    if (m_csFontName.IsEmpty())
        m_csFontName = szDefaultFontName;
    m_nFontSize = obj.nFontSize;
    if (m_nFontSize < nMinFontSize || m_nFontSize > nMaxFontSize)
        m_nFontSize = nDefaultFontSize;
    m_crText = obj.crText;
    return 1;
}

int CTextView::GetViewData(DERODEECT& obj) {
    if (!CObjView::GetViewData(obj))
        return m_pNext ? m_pNext->GetViewData(obj) : 0;
    // Texts longer than their field (a lead of 33 characters gains a blank) are cut to it.
    SetField(obj.szLeadText, m_bLeadDesc ? CString(szUseDescription) : m_csLead);
    SetField(obj.szTrailText, m_bTrailDesc ? CString(szUseDescription) : m_csTrail);
    SetField(obj.szFontName, m_csFontName);
    obj.nFontSize = m_nFontSize;
    obj.crText = m_crText;
    return m_byViewNo;
}

void CTextView::LayoutChain(CDC* pDC, CSize* pszLeadMax, CSize* pszTrailMax) {
    if (pDC) {
        CFont font;
        if (CreateViewFont(font, pDC, true)) {
            CFontSelection selection(pDC, &font);
            m_sizeLead = pDC->GetTextExtent(m_csLead);
            m_sizeTrail = pDC->GetTextExtent(m_csTrail);
        }
    }
    if (pszLeadMax) {
        pszLeadMax->cx = std::max(pszLeadMax->cx, m_sizeLead.cx);
        pszLeadMax->cy = std::max(pszLeadMax->cy, m_sizeLead.cy);
    }
    if (pszTrailMax) {
        pszTrailMax->cx = std::max(pszTrailMax->cx, m_sizeTrail.cx);
        pszTrailMax->cy = std::max(pszTrailMax->cy, m_sizeTrail.cy);
    }

    CObjView::LayoutChain(pDC, pszLeadMax, pszTrailMax);

    // The whole chain has raised the maxima by now: every text view takes the same value column.
    if (pszLeadMax)
        m_sizeMaxLead = CSize(pszLeadMax->cx + nValueColumnGap, pszLeadMax->cy);
    if (pszTrailMax)
        m_sizeMaxTrail = *pszTrailMax;
}

void CTextView::RecalcSize(CWnd* pWnd) {
    const CString csLine = m_csLead + FormatValue() + m_csTrail;
    CSize szLine;
    {
        CClientDC dc(pWnd);
        if (dc.GetSafeHdc()) {
            CFont font;
            if (CreateViewFont(font, &dc, true)) {
                CFontSelection selection(&dc, &font);
                szLine = dc.GetTextExtent(csLine);
            }
        }
    }
    if (m_bLeadDesc)
        szLine.cx += m_sizeMaxLead.cx - m_sizeLead.cx; // the room of the value column
    m_rect.right = m_rect.left + szLine.cx;
    m_rect.bottom = m_rect.top + szLine.cy;
    if (m_pNext)
        m_pNext->RecalcSize(pWnd);
}

BOOL CTextView::DrawView(CDC* pDC) {
    const bool bHasValue = m_pValue && *m_pValue != fCellNoValue;
    if (!(m_nFlags & nViewWaiting) && bHasValue && pDC && m_bChanged && !m_bTracking) {
        const CString csValue = FormatValue();
        const CSavedDcState saved(pDC); // the colour and mode set here are the host's again after
        CFont font;
        // No fallback here: a font that cannot be made leaves the context's own.
        const bool bFont = CreateViewFont(font, pDC, false);
        CFontSelection selection(pDC, bFont ? &font : nullptr);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_crText);
        if (m_bLeadDesc) {
            pDC->ExtTextOut(m_rect.left, m_rect.top, 0, &m_rect, m_csLead, nullptr);
            pDC->ExtTextOut(m_rect.left + m_sizeMaxLead.cx, m_rect.top, 0, &m_rect, csValue + m_csTrail,
                            nullptr);
        } else {
            pDC->ExtTextOut(m_rect.left, m_rect.top, 0, &m_rect, m_csLead + csValue + m_csTrail, nullptr);
        }
    }
    DrawTracker(pDC);
    return m_pNext ? m_pNext->DrawView(pDC) : 1;
}

void CTextView::SetTextMode(int bOn, CString* pName, CString* pSysAdr) {
    if (bOn && (m_bLeadDesc || m_bTrailDesc) && pName && pSysAdr) {
        DERODEECT obj = DescribedParameter(LookupTypeName(*pSysAdr, *pName));
        CString csText;
        FetchDescription(&obj, csText, 1);
        if (!csText.IsEmpty()) {
            if (m_bLeadDesc)
                m_csLead = csText;
            if (m_bTrailDesc)
                m_csTrail = ' ' + csText;
        }
    }
    CObjView::SetTextMode(bOn, pName, pSysAdr);
}

CRect CTextView::NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip) {
    if (IsNumericType(m_byParType)) {
        if (m_fTestValue >= fTestRampLimit || m_fTestValue <= -fTestRampLimit)
            m_nTestStep = -m_nTestStep;
        m_fTestValue += static_cast<float>(m_nTestStep);
    } else if (m_byParType == byTypeBoolean) {
        m_fTestValue = static_cast<int>(m_fTestValue) == 0 ? 1.0f : 0.0f;
    }
    return CObjView::NextTestState(pWnd, pToolTip);
}

int CTextView::AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) {
    RecalcSize(pWnd);
    const CString csText = pText ? *pText : ParIdText();
    return RegisterTool(pWnd, pToolTip, nId, &csText);
}
