// Laying out and rasterising a short value text with an empty glyph cache against the same text again,
// the way a polled value is redrawn: the repeat should cost only cache look-ups.
#include "text/FontEngine.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

constexpr std::string_view kValue = "-12.5 \xB0"
                                    "C";
const text::FontRequest kFont{"MS Sans Serif", -11, 400, false};

void layoutValue(benchmark::State& state, bool freshCache) {
    text::FontEngine& engine = text::FontEngine::instance();
    engine.font(kFont).layout(kValue); // resolve the face outside the measurement
    engine.resetCounters();
    for (auto _ : state) {
        if (freshCache) {
            engine.dropGlyphCaches();
        }
        text::TextRun run = engine.font(kFont).layout(kValue);
        benchmark::DoNotOptimize(run.glyphs.data());
        benchmark::ClobberMemory();
    }
    state.counters["rasterised/iter"] = benchmark::Counter(
        static_cast<double>(engine.counters().glyphsRasterised), benchmark::Counter::kAvgIterations);
    text::FontEngine::shutdown();
}

void BM_ValueText_FreshCache(benchmark::State& state) {
    layoutValue(state, true);
}
void BM_ValueText_Repeated(benchmark::State& state) {
    layoutValue(state, false);
}

BENCHMARK(BM_ValueText_FreshCache);
BENCHMARK(BM_ValueText_Repeated);

} // namespace

BENCHMARK_MAIN();
