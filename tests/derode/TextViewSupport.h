// Shared pieces of the text view tests: descriptions of text views, and texts measured or drawn
// with a font exactly as a text view makes it, so that a test compares a view with the layer's own
// measurement and drawing.
#pragma once

#include "RecordFields.h"
#include "TextView.h"
#include "ViewAccess.h"

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <gtest/gtest.h>

inline constexpr BYTE byText = 1;

// A text description of parameter 1, 2, 3 with the default font.
inline DERODEECT TextDescription(BYTE byViewNo, const char* szLead, const char* szTrail,
                                 BYTE byParType = 250) {
    DERODEECT obj;
    InitDerOde(obj);
    obj.byKind = byText;
    obj.byViewNo = byViewNo;
    obj.byParId1 = 1;
    obj.byParId2 = 2;
    obj.byParId3 = 3;
    obj.byParType = byParType;
    SetField(obj.szLeadText, szLead);
    SetField(obj.szTrailText, szTrail);
    return obj;
}

// Selects a point font of nSize tenths of a point of szFace into a context for as long as it lives.
class PointFont {
public:
    PointFont(CDC* pDC, const char* szFace, int nSize) : m_pDC(pDC) {
        EXPECT_TRUE(m_font.CreatePointFont(nSize, szFace, pDC));
        m_pOld = pDC->SelectObject(&m_font);
    }
    ~PointFont() { m_pDC->SelectObject(m_pOld); }
    PointFont(const PointFont&) = delete;
    PointFont& operator=(const PointFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOld;
};

inline CSize Measure(CDC* pDC, const char* szFace, int nSize, const CString& csText) {
    PointFont font(pDC, szFace, nSize);
    return pDC->GetTextExtent(csText);
}

// Writes csText at pt as a text view does: transparent, in its colour and font.
inline void WriteLike(CDC* pDC, const CTextView& view, CPoint pt, const CString& csText) {
    PointFont font(pDC, ViewAccess::csFontName(view), ViewAccess::nFontSize(view));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(ViewAccess::crText(view));
    pDC->ExtTextOut(pt.x, pt.y, 0, &view.m_rect, csText, nullptr);
}
