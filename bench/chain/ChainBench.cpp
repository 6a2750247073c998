// CreateDerOde appending N controllers to a chain through its head. Each call walks the whole chain
// before it appends, so building a chain of N costs N * (N - 1) / 2 element visits.
#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<APPLKEY> NumberedKeys(int nCount) {
    std::vector<APPLKEY> keys(static_cast<std::size_t>(nCount));
    for (int n = 0; n < nCount; ++n) {
        APPLKEY& key = keys[static_cast<std::size_t>(n)];
        std::memset(&key, 0, sizeof key);
        std::snprintf(key.szSysAdr, sizeof key.szSysAdr, "%03d:%03d", (n / 1000) % 1000, n % 1000);
        std::strcpy(key.szName, "CaseCtl-2");
        std::strcpy(key.szMimic, "Page1");
        key.nPosX = 10;
        key.nPosY = 10;
    }
    return keys;
}

CWnd& MimicWindow() {
    static CWnd* pWnd = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = "DerOdeChainBench";
        AfxRegisterClass(&wc);
        auto* pNew = new CWnd;
        pNew->CreateEx(0, "DerOdeChainBench", "mimic", 0, 0, 0, 64, 64, nullptr, nullptr);
        return pNew;
    }();
    return *pWnd;
}

void BM_CreateDerOdeAppendsThroughTheHead(benchmark::State& state) {
    const int nCount = static_cast<int>(state.range(0));
    const std::vector<APPLKEY> keys = NumberedKeys(nCount);
    for (auto _ : state) {
        state.PauseTiming();
        auto pHead = std::make_unique<CDerOdeect>(&MimicWindow());
        state.ResumeTiming();
        for (const APPLKEY& key : keys)
            benchmark::DoNotOptimize(pHead->CreateDerOde(key));
        state.PauseTiming();
        pHead.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(nCount);
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(nCount),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateDerOdeAppendsThroughTheHead)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

} // namespace

BENCHMARK_MAIN();
