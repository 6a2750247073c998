// Building a chain through its head as a host does: CreateDerOde appending N controllers, and a whole
// page, Create and 26 AddNewView (one parameter view of 26 symbol views) for each of N controllers.
// The cost per call should not grow with the chain's length. The library reads its settings file at
// every AddNewView, so the benchmark gives it one, as a plant's host has (WINDIR names its directory).
#include "HostMimic.h"

#include <DerOde.h>

#include <platform/Window.h>
#include <platform/Wnd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int nViewsPerController = 26;

std::vector<APPLKEY> NumberedKeys(int nCount) {
    std::vector<APPLKEY> keys(static_cast<std::size_t>(nCount));
    for (int n = 0; n < nCount; ++n) {
        APPLKEY& key = keys[static_cast<std::size_t>(n)];
        std::memset(&key, 0, sizeof key);
        std::snprintf(key.szSysAdr, sizeof key.szSysAdr, "%03d:%03d", (n / 1000) % 1000, n % 1000);
        std::strcpy(key.szName, "CaseCtl-2");
        std::strcpy(key.szMimic, "Page1");
        key.nPosX = static_cast<WORD>(10 + (n % 20) * 40);
        key.nPosY = static_cast<WORD>(10 + (n / 20) * 40);
    }
    return keys;
}

// A settings file as a plant's host has one, in a directory of its own that WINDIR names. A plant's
// file was written long before its host starts; a file written moments ago is read afresh at every
// call until its time stamps are a few seconds old (ProfileFile.cpp), so the benchmark waits for that.
void UsePlantSettings() {
    static const bool bWritten = [] {
        const auto dir = std::filesystem::temp_directory_path() / "derode-bench-chain-windir";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "VIZU.INI") << "; plant settings\n[Install]\nQOApplPicDir=pictures/\n\n"
                                           "[VEZEdoz]\nTxtMode=0\n";
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return ::setenv("WINDIR", dir.c_str(), 1) == 0;
    }();
    (void)bWritten;
}

CWnd& MimicWindow() {
    return benchhost::MimicWindow("DerOdeChainBench", 64, 64);
}

void PerCallCounter(benchmark::State& state, int nCalls) {
    state.SetComplexityN(nCalls);
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(nCalls),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
    PerCallCounter(state, nCount);
}
BENCHMARK(BM_CreateDerOdeAppendsThroughTheHead)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A page of N controllers: Create, then the 26 views of its parameter view. The head is deleted
// outside the timing.
void BM_BuildPage(benchmark::State& state) {
    UsePlantSettings();
    const int nCount = static_cast<int>(state.range(0));
    std::vector<APPLKEY> keys = NumberedKeys(nCount);
    std::vector<DERODEECT> views;
    for (int i = 0; i < nViewsPerController; ++i)
        views.push_back(benchhost::SymbolView(keys.front(), i));
    for (auto _ : state) {
        state.PauseTiming();
        auto pHead = std::make_unique<CDerOdeect>(&MimicWindow());
        state.ResumeTiming();
        for (APPLKEY& key : keys) {
            benchmark::DoNotOptimize(pHead->Create(key));
            for (const DERODEECT& view : views) {
                DERODEECT obj = view;
                benchmark::DoNotOptimize(pHead->AddNewView(obj, key, 0, 0));
            }
        }
        state.PauseTiming();
        pHead.reset();
        state.ResumeTiming();
    }
    PerCallCounter(state, nCount * (1 + nViewsPerController));
}
BENCHMARK(BM_BuildPage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
