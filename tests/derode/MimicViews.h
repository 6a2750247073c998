// A mimic with views for the tests of view creation, drawing, scrolling and zoom: a head on the test
// window, view descriptions, and a look at the parameter views of the chain.
#pragma once

#include "MimicWindow.h"
#include "TestDirectory.h"

#include "ObjView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"

#include <DerOde.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The parameter views and parameter list of an element, and its protected operations.
class ViewsReader : public CDerOdeect {
public:
    ViewsReader() = delete;
    static CParmViewCoordinator* FirstParmView(const CDerOdeect& element) {
        return element.*(&ViewsReader::m_pFirstParmView);
    }
    static CParmViewCoordinator*& ParmViewSlot(CDerOdeect& element) {
        return element.*(&ViewsReader::m_pFirstParmView);
    }
    static CZizParIdList& ParIds(CDerOdeect& element) { return element.*(&ViewsReader::m_ParIdList); }
    static CPoint Scroll(const CDerOdeect& element) { return element.*(&ViewsReader::m_ptScroll); }
    static int CallAddNewParmView(CDerOdeect& element, const APPLKEY& key) {
        return (element.*(&ViewsReader::AddNewParmView))(key);
    }
};

// Every parameter view of the chain, element by element in list order.
inline std::vector<CParmViewCoordinator*> AllParmViews(const CDerOdeect& head) {
    std::vector<CParmViewCoordinator*> all;
    for (const CDerOdeect* pElement = &head; pElement; pElement = ChainReader::Next(*pElement))
        for (CParmViewCoordinator* p = ViewsReader::FirstParmView(*pElement); p; p = p->m_pNext)
            all.push_back(p);
    return all;
}

inline int ViewCount(const CParmViewCoordinator* pParmView) {
    int n = 0;
    for (const CObjView* p = pParmView ? pParmView->m_pFirstView : nullptr; p; p = p->Next())
        ++n;
    return n;
}

// A symbol description of parameter (by1, 1, 1) of a controller type under a mimic name; entry 0 is
// "vwred" for the value 1.
inline DERODEECT SymbolDescription(const char* szName, const char* szMimic, BYTE byViewNo, BYTE by1 = 1) {
    DERODEECT obj;
    InitDerOde(obj);
    SetField(obj.szName, szName);
    SetField(obj.szMimic, szMimic);
    obj.byViewNo = byViewNo;
    obj.byParId1 = by1;
    obj.byParId2 = 1;
    obj.byParId3 = 1;
    obj.byParType = 0;
    obj.byKind = 0;
    SetField(obj.aSymbols[0].szSymbol, "vwred");
    obj.aSymbols[0].fFrom = 1.0f;
    obj.aSymbols[0].fTo = 1.0f;
    return obj;
}

// A text description: lead, value (type 0) and trail.
inline DERODEECT TextViewDescription(const char* szName, const char* szMimic, BYTE byViewNo,
                                     const char* szLead, BYTE by1 = 1) {
    DERODEECT obj = SymbolDescription(szName, szMimic, byViewNo, by1);
    std::memset(obj.abyKindArea, 0, sizeof obj.abyKindArea);
    obj.byKind = 1;
    SetField(obj.szLeadText, szLead);
    SetField(obj.szTrailText, "K");
    return obj;
}

// A head on the test window, with the settings file looked for in a directory of the test's own.
class MimicViewsTest : public MimicWindowTest {
protected:
    void SetUp() override {
        MimicWindowTest::SetUp();
        m_pHead = std::make_unique<CDerOdeect>(&wnd);
    }
    void TearDown() override {
        m_pHead.reset();
        MimicWindowTest::TearDown();
    }

    CDerOdeect& Head() { return *m_pHead; }
    CParmViewCoordinator* FirstParmView() { return ViewsReader::FirstParmView(*m_pHead); }
    // AddNewView with bCreate 1 and no force.
    int Add(DERODEECT obj, APPLKEY key) { return m_pHead->AddNewView(obj, key, 1, 0); }
    // Create: the controller and the parameter view of key, without views.
    int CreateKey(APPLKEY key) { return m_pHead->Create(key); }

    TestDirectory m_windowsDir;
    ScopedEnvironment m_windir{"WINDIR", m_windowsDir.Path().string()};
    std::unique_ptr<CDerOdeect> m_pHead;
};
