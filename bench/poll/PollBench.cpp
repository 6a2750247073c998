// One poll cycle of a mimic as a host runs it: GetZIZParamList for every controller, UpdateZIZParameter
// for every parameter of the polling list, then GetInvalidRect, for chains of 100, 1,000 and 10,000
// controllers with 26 parameters each (one parameter view of 26 symbol views per controller). The cost
// per update should not grow with the chain's length; the floor beside it stores the same values in a
// flat array. GetZIZParamList alone is timed as well: it should grow with the parameters it returns.
#include "HostMimic.h"

#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int nParameters = 26;

CWnd& MimicWindow() {
    return benchhost::MimicWindow("DerOdePollBench", 640, 480);
}

APPLKEY ControllerKey(int n) {
    APPLKEY key;
    std::memset(&key, 0, sizeof key);
    char szSysAdr[16];
    std::snprintf(szSysAdr, sizeof szSysAdr, "%03d:%03d", n / 1000 + 1, n % 1000);
    std::memcpy(key.szSysAdr, szSysAdr, sizeof key.szSysAdr - 1);
    std::strcpy(key.szName, "CaseCtl-2");
    std::strcpy(key.szMimic, "Plant");
    key.nPosX = static_cast<WORD>(10 + (n % 20) * 40);
    key.nPosY = static_cast<WORD>(10 + (n / 20) * 40);
    return key;
}

// A mimic of nControllers controllers; built once per size.
CDerOdeect& MimicOf(int nControllers) {
    static std::map<int, std::unique_ptr<CDerOdeect>> mimics;
    std::unique_ptr<CDerOdeect>& pHead = mimics[nControllers];
    if (pHead)
        return *pHead;
    pHead = std::make_unique<CDerOdeect>(&MimicWindow());
    for (int n = 0; n < nControllers; ++n) {
        APPLKEY key = ControllerKey(n);
        pHead->Create(key);
        for (int i = 0; i < nParameters; ++i) {
            DERODEECT obj = benchhost::SymbolView(key, i);
            pHead->AddNewView(obj, key, 0, 0);
        }
    }
    return *pHead;
}

// The values of one cycle: every parameter moves by a whole unit from one cycle to the next (all of
// them are stored), or stays within the dead band (none is stored after the first cycle).
float CycleValue(int nIndex, long long nCycle, bool bChanging) {
    const float fBase = static_cast<float>(nIndex % 97);
    return bChanging ? fBase + static_cast<float>(nCycle & 1)
                     : fBase + 0.01f * static_cast<float>(nCycle & 1);
}

void PerUpdateCounter(benchmark::State& state, std::size_t nUpdates) {
    state.SetComplexityN(static_cast<std::int64_t>(nUpdates));
    state.counters["per_update"] =
        benchmark::Counter(static_cast<double>(nUpdates),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PollCycle(benchmark::State& state, bool bChanging) {
    CDerOdeect& head = MimicOf(static_cast<int>(state.range(0)));
    CZizParIdList list;
    long long nCycle = 0;
    for (auto _ : state) {
        ++nCycle;
        head.GetZIZParamList(list, 0, "255:255");
        const int nSize = list.GetSize();
        for (int i = 0; i < nSize; ++i)
            benchmark::DoNotOptimize(
                head.UpdateZIZParameter(list.GetAt(i), CycleValue(i, nCycle, bChanging)));
        benchmark::DoNotOptimize(head.GetInvalidRect());
    }
    PerUpdateCounter(state, static_cast<std::size_t>(list.GetSize()));
}

void BM_PollCycleEveryValueChanges(benchmark::State& state) {
    PollCycle(state, true);
}
void BM_PollCycleInsideTheDeadBand(benchmark::State& state) {
    PollCycle(state, false);
}

// The polling list alone, refilled into the same host list as a host does every cycle.
void BM_GetZIZParamList(benchmark::State& state) {
    CDerOdeect& head = MimicOf(static_cast<int>(state.range(0)));
    CZizParIdList list;
    for (auto _ : state) {
        head.GetZIZParamList(list, 0, "255:255");
        benchmark::DoNotOptimize(list.GetSize());
    }
    state.counters["per_parameter"] =
        benchmark::Counter(static_cast<double>(list.GetSize()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(list.GetSize());
}

// The floor: the same values stored into a flat array of cells.
void BM_FlatArrayFloor(benchmark::State& state) {
    const int nUpdates = static_cast<int>(state.range(0)) * nParameters;
    std::vector<float> cells(static_cast<std::size_t>(nUpdates), -1e8f);
    long long nCycle = 0;
    for (auto _ : state) {
        ++nCycle;
        for (int i = 0; i < nUpdates; ++i)
            cells[static_cast<std::size_t>(i)] = CycleValue(i, nCycle, true);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
    PerUpdateCounter(state, static_cast<std::size_t>(nUpdates));
}

BENCHMARK(BM_PollCycleEveryValueChanges)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PollCycleInsideTheDeadBand)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_GetZIZParamList)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FlatArrayFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
