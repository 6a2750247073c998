// Drawing a mimic: parameter views with a symbol and two value texts each, on a window of the layer.
// A full redraw after RedrawObj against the redraw after one parameter view changed, clipped to it as
// the host's repaint of that rectangle is; the second should cost under 2% of the first at 200
// parameter views, and not grow with the unchanged ones beyond the walk over them.
#include <benchmark/benchmark.h>

#include "ObjView.h"
#include "ParmViewCoordinator.h"
#include "RecordFields.h"

#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 40;
constexpr int kWindowWidth = kColumns * kCellWidth;
constexpr int kWindowHeight = 2000; // room for 800 parameter views

// The chain's links and parameter views, read through the members' own class.
class ChainReader : public CDerOdeect {
public:
    static const CDerOdeect* Next(const CDerOdeect& element) { return element.*(&ChainReader::m_pNext); }
    static CParmViewCoordinator* FirstParmView(const CDerOdeect& element) {
        return element.*(&ChainReader::m_pFirstParmView);
    }
};

DERODEECT Description(BYTE byViewNo, BYTE byKind, BYTE byParId1) {
    DERODEECT obj;
    InitDerOde(obj);
    SetField(obj.szName, "CaseCtl-2");
    SetField(obj.szMimic, "Plant");
    obj.byViewNo = byViewNo;
    obj.byParId1 = byParId1;
    obj.byParId2 = 1;
    obj.byParId3 = 1;
    obj.byKind = byKind;
    if (byKind == 0) {
        SetField(obj.aSymbols[0].szSymbol, "fan");
        obj.aSymbols[0].fFrom = 0.0f;
        obj.aSymbols[0].fTo = 1.0f;
    } else {
        obj.byParType = 250;
        obj.nPosX = 20;
        obj.nPosY = byViewNo == 2 ? 0 : 14;
        SetField(obj.szLeadText, byViewNo == 2 ? "Air" : "Evap");
        SetField(obj.szTrailText, "C");
    }
    return obj;
}

// A host window with a mimic of nParmViews parameter views of 3 views each, one controller for every
// 8 parameter views, every view with a value.
class Mimic {
public:
    explicit Mimic(int nParmViews) {
        static const bool bRegistered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ::DefWindowProc;
            wc.lpszClassName = "DerOdeDrawingBench";
            return AfxRegisterClass(&wc) != 0;
        }();
        (void)bRegistered;
        m_wnd.CreateEx(0, "DerOdeDrawingBench", "mimic", WS_POPUP, 0, 0, kWindowWidth, kWindowHeight, nullptr,
                       nullptr);
        m_pHead = std::make_unique<CDerOdeect>(&m_wnd);
        const auto dir = std::filesystem::temp_directory_path() / "derode-bench-symbols";
        std::filesystem::create_directories(dir);
        m_pHead->SetSymbolPath((dir.string() + "/").c_str());
        for (int i = 0; i < nParmViews; ++i) {
            APPLKEY key{};
            char szSysAdr[16];
            std::snprintf(szSysAdr, sizeof szSysAdr, "001:%03d", (1 + i / 8) % 1000);
            SetField(key.szSysAdr, CString(szSysAdr));
            SetField(key.szName, "CaseCtl-2");
            SetField(key.szMimic, "Plant");
            key.nPosX = static_cast<WORD>(10 + (i % kColumns) * kCellWidth);
            key.nPosY = static_cast<WORD>(10 + (i / kColumns) * kCellHeight);
            m_pHead->Create(key);
            for (BYTE byViewNo = 1; byViewNo <= 3; ++byViewNo) {
                DERODEECT obj =
                    Description(byViewNo, byViewNo == 1 ? 0 : 1, static_cast<BYTE>(byViewNo + i % 8 * 3));
                m_pHead->AddNewView(obj, key, 1, 0);
            }
        }
        for (const CDerOdeect* p = m_pHead.get(); p; p = ChainReader::Next(*p))
            for (CParmViewCoordinator* pParmView = ChainReader::FirstParmView(*p); pParmView;
                 pParmView = pParmView->m_pNext) {
                m_parmViews.push_back(pParmView);
                pParmView->m_nFlags = 0x100;
                for (CObjView* pView = pParmView->m_pFirstView; pView; pView = pView->Next()) {
                    pView->m_nFlags = 0x100;
                    *pView->Cell() = 1.0f;
                }
            }
        m_pDC = std::make_unique<CClientDC>(&m_wnd);
        m_rcAll = CRect(0, 0, kWindowWidth, kWindowHeight);
        m_pHead->DrawZiz(m_pDC.get(), m_rcAll);
    }
    ~Mimic() {
        m_pDC.reset();
        m_pHead.reset();
        m_wnd.DestroyWindow();
    }

    void FullRedraw() {
        m_pHead->RedrawObj(&m_wnd);
        m_pHead->DrawZiz(m_pDC.get(), m_rcAll);
    }
    // One value changed: its parameter view is marked and the host repaints its rectangle.
    void OneChanged(int i) {
        CParmViewCoordinator* p = m_parmViews[static_cast<std::size_t>(i) % m_parmViews.size()];
        p->m_bChanged = 1;
        *p->m_pFirstView->Next()->Cell() += 0.5f;
        m_pHead->DrawZiz(m_pDC.get(), p->m_rect);
    }
    std::size_t Size() const { return m_parmViews.size(); }

private:
    CWnd m_wnd;
    std::unique_ptr<CDerOdeect> m_pHead;
    std::unique_ptr<CClientDC> m_pDC;
    std::vector<CParmViewCoordinator*> m_parmViews;
    CRect m_rcAll;
};

void BM_FullRedraw(benchmark::State& state) {
    Mimic mimic(static_cast<int>(state.range(0)));
    for (auto _ : state)
        mimic.FullRedraw();
    state.counters["parm_views"] = static_cast<double>(mimic.Size());
}
BENCHMARK(BM_FullRedraw)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_RedrawOneChanged(benchmark::State& state) {
    Mimic mimic(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state)
        mimic.OneChanged(i++ * 37);
    state.counters["parm_views"] = static_cast<double>(mimic.Size());
}
BENCHMARK(BM_RedrawOneChanged)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
