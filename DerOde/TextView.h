// The text view: one line of a lead text, the formatted value of its parameter and a trail text
// (typically a unit), in a font, size and colour of its own. Lead or trail may instead be the
// parameter's description from the database; the text views of one parameter view then line their
// values up in one column behind the longest description.
#pragma once

#include "ObjView.h"

// The lead or trail text of a description that asks for the parameter's description instead.
inline constexpr const char* szUseDescription = "-*?Use Parameter Description?*-";

class CTextView : public CObjView {
public:
    // Also sets the views' boolean texts back to "On" and "Off".
    CTextView(int x, int y, float* pCell);
    ~CTextView() override = default;

    // ---- Overrides, in the base view's slot order ----
    // Measures lead and trail into the chain's shared maxima, lets the rest of the chain do the same,
    // then takes the value column from the maxima of the whole chain.
    void LayoutChain(CDC* pDC, CSize* pszLeadMax, CSize* pszTrailMax) override;
    // The view number when this view has obj.byViewNo, else the next view's answer (0 at the end).
    int GetViewData(DERODEECT& obj) override;
    BOOL DrawView(CDC* pDC) override;
    void RecalcSize(CWnd* pWnd) override;
    // With bOn, descriptions are fetched again for the controller's type name, preferring the
    // alternative (short) description; never switched back.
    void SetTextMode(int bOn, CString* pName, CString* pSysAdr) override;
    CRect NextTestState(CWnd* pWnd, CToolTipCtrl* pToolTip) override;
    // 0 when the base view refuses the description or it is not a text description (kind 1).
    BOOL SetViewData(DERODEECT& obj) override;
    // Registers the view's tool; without pText its text is the four parameter bytes.
    int AddToolTip(CWnd* pWnd, CToolTipCtrl* pToolTip, UINT nId, CString* pText) override;

    // The value as shown: "****" for a flagged, missing or out-of-range value, else by the type byte.
    CString FormatValue();

    // ---- Description lookup ----
    // csText becomes the description of pObj's parameter (its type name and four parameter bytes),
    // with bAlternative the alternative description when it has one; empty when there is no record.
    void FetchDescription(DERODEECT* pObj, CString& csText, int bAlternative);
    // The controller type name at csSysAdr in the network configuration, else csName.
    CString LookupTypeName(const CString& csSysAdr, const CString& csName);

private:
    friend struct ViewAccess; // the tests' look inside (tests/derode/ViewAccess.h)

    CSize m_sizeTrail;    // extent of the trail text, from the last layout
    CSize m_sizeLead;     // extent of the lead text, from the last layout
    CSize m_sizeMaxTrail; // largest trail extent of the chain
    CSize m_sizeMaxLead;  // largest lead extent of the chain, width plus 5: the value column
    int m_bTrailDesc = 0; // the trail text is the parameter's description
    int m_bLeadDesc = 0;  // the lead text is the parameter's description
    CString m_csLead;
    CString m_csTrail; // begins with a blank once a description was taken
    CString m_csFontName = "MS Sans Serif";
    int m_nFontSize = 80; // tenths of a point
    COLORREF m_crText = 0;
    float m_fTestValue = 0.0f;
    int m_nTestStep = 1;

    // The view's point font on pDC; with bFallback, "System" 80 when that cannot be made.
    BOOL CreateViewFont(CFont& font, CDC* pDC, bool bFallback) const;
    // The value the view shows: the test value in test mode, else the cell's (fCellNoValue without one).
    float ShownValue() const;
    // A description of this view's parameter under the type name, as the description lookup reads it.
    DERODEECT DescribedParameter(const CString& csTypeName) const;
};
