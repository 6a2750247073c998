// A mimic with controllers, parameter views and views built through the host's own calls, for the
// tests of parameter coordinates, flags and live values, with a look at what the elements hold.
#pragma once

#include "MimicWindow.h"

#include "ObjView.h"
#include "ParmTitleView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

// Rectangles in failure messages as their four coordinates (found by argument lookup).
[[maybe_unused]] static void PrintTo(const CRect& rc, std::ostream* pOut) {
    *pOut << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

// The parameter views and walk cursors of elements, read through the members' own class.
class ElementReader : public CDerOdeect {
public:
    ElementReader() = delete;
    static CParmViewCoordinator* First(const CDerOdeect& element) {
        return element.*(&ElementReader::m_pFirstParmView);
    }
    static CParmViewCoordinator* Cursor(const CDerOdeect& element) {
        return element.*(&ElementReader::m_pCurParmView);
    }
    static int ParmViewCount(const CDerOdeect& element) {
        int n = 0;
        for (const CParmViewCoordinator* p = First(element); p; p = p->m_pNext)
            ++n;
        return n;
    }
    // Parameter view n (from 0) of the element.
    static CParmViewCoordinator* ParmView(const CDerOdeect& element, int n) {
        CParmViewCoordinator* p = First(element);
        while (p && n-- > 0)
            p = p->m_pNext;
        return p;
    }
    // Element n (from 0) of the chain.
    static CDerOdeect* Element(CDerOdeect& head, int n) {
        CDerOdeect* p = &head;
        while (p && n-- > 0)
            p = ChainReader::Next(*p);
        return p;
    }
};

// The views of a parameter view's chain, first to last (the title view not among them).
inline std::vector<CObjView*> ViewsOf(const CParmViewCoordinator& parmView) {
    std::vector<CObjView*> views;
    for (CObjView* p = parmView.m_pFirstView; p; p = p->Next())
        views.push_back(p);
    return views;
}

inline KIVPARID ParId(const char* pszSysAdr, BYTE by1, BYTE by2 = 0, BYTE by3 = 0, BYTE byType = 250) {
    KIVPARID id{};
    SetField(id.szSysAdr, pszSysAdr);
    id.byParId1 = by1;
    id.byParId2 = by2;
    id.byParId3 = by3;
    id.byParType = byType;
    return id;
}

// The description of a symbol view (kind 0) or text view (kind 1) of parameter (by1, 0, 0) in the
// parameter view of key, placed below what the parameter view holds.
inline DERODEECT ViewOf(const APPLKEY& key, BYTE byKind, BYTE by1, BYTE byType = 250) {
    DERODEECT obj;
    InitDerOde(obj);
    std::memcpy(obj.szName, key.szName, sizeof obj.szName);
    std::memcpy(obj.szMimic, key.szMimic, sizeof obj.szMimic);
    obj.byKind = byKind;
    obj.byParId1 = by1;
    obj.byParType = byType;
    if (byKind == 0)
        std::strcpy(obj.aSymbols[0].szSymbol, "InitWait");
    return obj;
}

// Adds views to the parameter view of key (made, with its controller, when it is missing), one per
// parameter byte; the AddNewView result of each must be positive.
inline void AddViews(CDerOdeect& head, APPLKEY key, BYTE byKind, std::initializer_list<BYTE> parameters,
                     BYTE byType = 250) {
    const int nCreated = head.Create(key);
    ASSERT_TRUE(nCreated > 0 || nCreated == -3) << key.szSysAdr << " " << key.szMimic << ": " << nCreated;
    for (BYTE by1 : parameters) {
        DERODEECT obj = ViewOf(key, byKind, by1, byType);
        ASSERT_GT(head.AddNewView(obj, key, 1, 0), 0)
            << key.szSysAdr << " " << key.szMimic << " " << int(by1);
    }
}

// The control holds tool nId of the window.
inline bool HasTool(CToolTipCtrl* pToolTip, CWnd* pWnd, UINT nId) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = pWnd->GetSafeHwnd();
    ti.uId = nId;
    return pToolTip->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

// A parameter view without views, made by Create; its result must be positive.
inline void AddParmView(CDerOdeect& head, APPLKEY key) {
    ASSERT_GT(head.Create(key), 0) << key.szSysAdr << " " << key.szMimic;
}
