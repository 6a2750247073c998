// What the web host's workers do with every poll cycle's picture: the sample plant's Plant mimic
// (960 x 600) drawn by the renderer's chain host over four cycles of the simulation, then cycle 5
// repainted where GetInvalidRect says. Measured: PNG encoding of the whole frame and of the update that
// travels (the changed 16-pixel tiles of the invalid area), for the layer's encoder at each of its row
// filters and deflate levels, against libpng with zlib at its defaults (level 6, adaptive filters) and
// at its fastest level, plus the tile comparison itself. The counters give the bytes each produces;
// kUpdatePngEncoding in FrameUpdate.h is chosen from these figures.
#include "FrameShadow.h"
#include "FrameUpdate.h"
#include "ValueSourceChoice.h"

#include "ChainHost.h"
#include "MimicTables.h"
#include "PollLoop.h"

#include <platform/Window.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using webmimic::PixelRect;
using webmimic::Surface;
using Filter = codecs::PngRowFilter;

// One encoder to measure: libpng with the given settings, or else the layer's own encoder.
struct Encoder {
    const char* name;
    std::optional<codecs::LibpngEncoding> libpng;
    codecs::PngEncoding encoding;
};

std::size_t encodedBytes(const Encoder& encoder, const Surface& surface, const PixelRect& rect) {
    std::optional<codecs::PngSource> source = webmimic::rectSource(surface, rect);
    if (!source)
        std::abort();
    source->encoding = encoder.encoding;
    auto png =
        encoder.libpng ? codecs::encodePngWithLibpng(*source, *encoder.libpng) : codecs::encodePng(*source);
    if (!png)
        std::abort();
    return png.value().size();
}

struct Sample {
    std::vector<std::uint32_t> before; // the frame after cycle 4
    std::vector<std::uint32_t> after;  // after cycle 5
    int width = 0;
    int height = 0;
    PixelRect invalid;
    Surface surface(const std::vector<std::uint32_t>& pixels) const {
        return Surface{width, height, pixels.data(), static_cast<std::size_t>(width)};
    }
};

std::vector<std::uint32_t> pixelsOf(mimic::ChainHost& host) {
    PLATFORM_WINDOW_SURFACE s{};
    PlatformGetWindowSurface(host.window().wnd().GetSafeHwnd(), &s);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * s.width,
                    static_cast<const char*>(s.pixels) + static_cast<std::size_t>(y) * s.stride,
                    s.width * 4u);
    return pixels;
}

const Sample& sample() {
    static const Sample made = [] {
        Sample sample;
        std::filesystem::current_path(DERODE_BINARY_DIR);
        setenv("WINDIR", DERODE_BINARY_DIR "/samples/plant", 1);
        setenv("RI32_DATABASE", DERODE_BINARY_DIR "/samples/plant/ri32.sqlite", 1);
        mimic::TableRead read = mimic::readMimic("samples/plant/ri32.sqlite", "Plant");
        if (!read.mimic)
            std::abort();
        static mimic::Mimic stored = std::move(*read.mimic);
        auto host = std::make_unique<mimic::ChainHost>(stored);
        std::vector<std::string> errors, warnings;
        if (!host->open(mimic::symbolDirectory("samples/plant/ri32.sqlite", {}), errors, warnings))
            std::abort();
        auto values = webmimic::makeValueSource(webmimic::ValueSourceChoice{}, stored, {}, errors);
        std::ostringstream quiet;
        mimic::PollLoop loop(host->head(), stored, *values, mimic::PollReport{}, quiet);
        host->repaintAll();
        std::vector<std::string> ignored;
        CRect invalid;
        for (int cycle = 1; cycle <= 5; ++cycle) {
            if (cycle == 5)
                sample.before = pixelsOf(*host);
            invalid = CRect();
            loop.run(
                cycle,
                [&](const CRect& area) {
                    host->repaint(area);
                    invalid = invalid.IsRectEmpty() ? area : (invalid | area);
                },
                ignored);
        }
        sample.after = pixelsOf(*host);
        sample.width = host->window().width();
        sample.height = host->window().height();
        sample.invalid = PixelRect{invalid.left, invalid.top, invalid.Width(), invalid.Height()};
        return sample;
    }();
    return made;
}

std::vector<PixelRect> changedTiles() {
    const Sample& s = sample();
    webmimic::FrameShadow shadow;
    shadow.reset(s.surface(s.before));
    return shadow.takeChanges(s.surface(s.after), s.invalid);
}

void WholeFrame(benchmark::State& state, const Encoder& encoder) {
    const Sample& s = sample();
    const PixelRect whole{0, 0, s.width, s.height};
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = encodedBytes(encoder, s.surface(s.after), whole));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The bytes that travel: the update's headers and one PNG per changed tile.
void Update(benchmark::State& state, const Encoder& encoder) {
    const Sample& s = sample();
    const std::vector<PixelRect> rects = changedTiles();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = webmimic::kUpdateHeaderBytes + rects.size() * webmimic::kRectHeaderBytes;
        for (const PixelRect& rect : rects)
            bytes += encodedBytes(encoder, s.surface(s.after), rect);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rects"] = static_cast<double>(rects.size());
}

// The whole invalid area as one PNG: what would travel without the tile comparison.
void InvalidArea(benchmark::State& state, const Encoder& encoder) {
    const Sample& s = sample();
    std::size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = encodedBytes(encoder, s.surface(s.after), s.invalid));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_TileComparison(benchmark::State& state) {
    const Sample& s = sample();
    webmimic::FrameShadow shadow;
    for (auto _ : state) {
        state.PauseTiming();
        shadow.reset(s.surface(s.before));
        state.ResumeTiming();
        benchmark::DoNotOptimize(shadow.takeChanges(s.surface(s.after), s.invalid));
    }
}
BENCHMARK(BM_TileComparison)->Unit(benchmark::kMicrosecond);

constexpr int kLibpngUpFilter = 0x20; // PNG_FILTER_UP
constexpr int kZlibFastest = 1;
const Encoder kEncoders[] = {
    {"Libpng_Default", codecs::LibpngEncoding{}, {}},
    {"Libpng_Level1_Up", codecs::LibpngEncoding{kLibpngUpFilter, kZlibFastest, -1}, {}},
    {"Level0_Up", std::nullopt, {Filter::Up, 0}},
    {"Level1_None", std::nullopt, {Filter::None, 1}},
    {"Level1_Sub", std::nullopt, {Filter::Sub, 1}},
    {"Level1_Up", std::nullopt, {Filter::Up, 1}},
    {"Level2_Up", std::nullopt, {Filter::Up, 2}},
    {"Level3_Up", std::nullopt, {Filter::Up, 3}},
};

const bool registered = [] {
    for (const Encoder& encoder : kEncoders) {
        benchmark::RegisterBenchmark((std::string("BM_WholeFrame/") + encoder.name).c_str(), WholeFrame,
                                     encoder)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Update/") + encoder.name).c_str(), Update, encoder)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_InvalidArea/") + encoder.name).c_str(), InvalidArea,
                                     encoder)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
