// The views' own data, for the tests that set a view up by hand or look inside it. The view classes keep
// their data to themselves and name this struct their friend; each accessor gives the member itself,
// so a test reads or writes it. Reads the classes offer (Next, Cell, Kind) go through the classes.
#pragma once

#include "ObjView.h"
#include "ParmTitleView.h"
#include "PictureView.h"
#include "SymbolView.h"
#include "TextView.h"

struct ViewAccess {
    ViewAccess() = delete;

    // CApplPicView
    template <class V> static auto& Picture(V& view) { return view.m_Picture; }

    // CObjView (and through any view)
    template <class V> static auto& bTestMode(V& view) { return view.m_bTestMode; }
    template <class V> static auto& bTracking(V& view) { return view.m_bTracking; }
    template <class V> static auto& byParId(V& view) { return view.m_byParId; }
    template <class V> static auto& byParType(V& view) { return view.m_byParType; }
    template <class V> static auto& nKind(V& view) { return view.m_nKind; }
    template <class V> static auto& nToolId(V& view) { return view.m_nToolId; }
    template <class V> static auto& pNext(V& view) { return view.m_pNext; }

    // CParmTitleView
    template <class V> static auto& csMimicRef(V& view) { return view.m_csMimicRef; }
    template <class V> static auto& nMimicRef(V& view) { return view.m_nMimicRef; }
    template <class V> static auto& ptLinkOffset(V& view) { return view.m_ptLinkOffset; }
    template <class V> static auto& ptText(V& view) { return view.m_ptText; }
    template <class V> static auto& sizeLinkGap(V& view) { return view.m_sizeLinkGap; }

    // CSymbolView
    template <class V> static auto& aSymbols(V& view) { return view.m_aSymbols; }
    template <class V> static auto& nCurSymbol(V& view) { return view.m_nCurSymbol; }

    // CTextView
    template <class V> static auto& bLeadDesc(V& view) { return view.m_bLeadDesc; }
    template <class V> static auto& bTrailDesc(V& view) { return view.m_bTrailDesc; }
    template <class V> static auto& crText(V& view) { return view.m_crText; }
    template <class V> static auto& csFontName(V& view) { return view.m_csFontName; }
    template <class V> static auto& csLead(V& view) { return view.m_csLead; }
    template <class V> static auto& csTrail(V& view) { return view.m_csTrail; }
    template <class V> static auto& fTestValue(V& view) { return view.m_fTestValue; }
    template <class V> static auto& nFontSize(V& view) { return view.m_nFontSize; }
    template <class V> static auto& nTestStep(V& view) { return view.m_nTestStep; }
    template <class V> static auto& sizeLead(V& view) { return view.m_sizeLead; }
    template <class V> static auto& sizeMaxLead(V& view) { return view.m_sizeMaxLead; }
    template <class V> static auto& sizeMaxTrail(V& view) { return view.m_sizeMaxTrail; }
};
