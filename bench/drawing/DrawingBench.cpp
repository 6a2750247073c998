// Drawing a mimic: parameter views with a symbol and two value texts each, one controller for every 8
// parameter views, on a window of the layer, driven as a host drives it. A full redraw after RedrawObj,
// against the repaint after polled values: one value (UpdateZIZParameter marks the parameter views of
// its controller), and every value of one controller; each repaint is clipped to what GetInvalidRect
// reports, as the host's repaint of that rectangle is. A repaint should cost a small part of the full
// redraw and not grow with the unchanged parameter views beyond the walk over them.
#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 40;
constexpr int kWindowWidth = kColumns * kCellWidth;
constexpr int kWindowHeight = 2000; // room for 800 parameter views
constexpr int kParmViewsPerController = 8;

template <std::size_t N> void SetText(char (&field)[N], const char* pszText) {
    std::memset(field, 0, N);
    std::strncpy(field, pszText, N - 1);
}

DERODEECT Description(BYTE byViewNo, BYTE byKind, BYTE byParId1) {
    DERODEECT obj;
    InitDerOde(obj);
    SetText(obj.szName, "CaseCtl-2");
    SetText(obj.szMimic, "Plant");
    obj.byViewNo = byViewNo;
    obj.byParId1 = byParId1;
    obj.byParId2 = 1;
    obj.byParId3 = 1;
    obj.byKind = byKind;
    if (byKind == 0) {
        SetText(obj.aSymbols[0].szSymbol, "fan");
        obj.aSymbols[0].fFrom = 0.0f;
        obj.aSymbols[0].fTo = 1.0f;
    } else {
        obj.byParType = 250;
        obj.nPosX = 20;
        obj.nPosY = byViewNo == 2 ? 0 : 14;
        SetText(obj.szLeadText, byViewNo == 2 ? "Air" : "Evap");
        SetText(obj.szTrailText, "C");
    }
    return obj;
}

// A host window with a mimic of nParmViews parameter views of 3 views each, every parameter polled
// once, so that every view shows a value.
class Mimic {
public:
    explicit Mimic(int nParmViews) : m_nParmViews(nParmViews) {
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
            SetText(key.szSysAdr, ControllerAddress(i / kParmViewsPerController).c_str());
            SetText(key.szName, "CaseCtl-2");
            SetText(key.szMimic, "Plant");
            key.nPosX = static_cast<WORD>(10 + (i % kColumns) * kCellWidth);
            key.nPosY = static_cast<WORD>(10 + (i / kColumns) * kCellHeight);
            m_pHead->Create(key);
            for (BYTE byViewNo = 1; byViewNo <= 3; ++byViewNo) {
                DERODEECT obj = Description(byViewNo, byViewNo == 1 ? 0 : 1,
                                            static_cast<BYTE>(byViewNo + i % kParmViewsPerController * 3));
                m_pHead->AddNewView(obj, key, 1, 0);
            }
        }
        CZizParIdList list;
        m_pHead->GetZIZParamList(list, 0, "255:255");
        for (int i = 0; i < list.GetSize(); ++i) {
            m_polled.push_back(list.GetAt(i));
            m_pHead->UpdateZIZParameter(m_polled.back(), 1.0f);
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
    // A polled value of parameter n changed; the host repaints what the chain reports.
    void ValueChanged(std::size_t n) {
        m_pHead->UpdateZIZParameter(m_polled[n % m_polled.size()], static_cast<float>(++m_nValue % 4));
        m_pHead->DrawZiz(m_pDC.get(), m_pHead->GetInvalidRect());
    }
    // Every polled value of controller n changed.
    void ControllerChanged(int n) {
        const CString csSysAdr = ControllerAddress(n % Controllers()).c_str();
        const float fValue = static_cast<float>(++m_nValue % 4);
        for (const KIVPARID& id : m_polled)
            if (csSysAdr == id.szSysAdr)
                m_pHead->UpdateZIZParameter(id, fValue);
        m_pHead->DrawZiz(m_pDC.get(), m_pHead->GetInvalidRect());
    }
    int ParmViews() const { return m_nParmViews; }
    std::size_t Parameters() const { return m_polled.size(); }

private:
    static std::string ControllerAddress(int n) {
        char szSysAdr[16];
        std::snprintf(szSysAdr, sizeof szSysAdr, "001:%03d", (1 + n) % 1000);
        return szSysAdr;
    }
    int Controllers() const { return (m_nParmViews + kParmViewsPerController - 1) / kParmViewsPerController; }

    int m_nParmViews;
    CWnd m_wnd;
    std::unique_ptr<CDerOdeect> m_pHead;
    std::unique_ptr<CClientDC> m_pDC;
    std::vector<KIVPARID> m_polled;
    CRect m_rcAll;
    int m_nValue = 0;
};

void BM_FullRedraw(benchmark::State& state) {
    Mimic mimic(static_cast<int>(state.range(0)));
    for (auto _ : state)
        mimic.FullRedraw();
    state.counters["parm_views"] = mimic.ParmViews();
}
BENCHMARK(BM_FullRedraw)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_RepaintOneValue(benchmark::State& state) {
    Mimic mimic(static_cast<int>(state.range(0)));
    std::size_t n = 0;
    for (auto _ : state)
        mimic.ValueChanged(n++ * 37);
    state.counters["parm_views"] = mimic.ParmViews();
}
BENCHMARK(BM_RepaintOneValue)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_RepaintOneController(benchmark::State& state) {
    Mimic mimic(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state)
        mimic.ControllerChanged(n++ * 7);
    state.counters["parm_views"] = mimic.ParmViews();
}
BENCHMARK(BM_RepaintOneController)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
