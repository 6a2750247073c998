// Writing a frame of a mimic as PNG: the sample plant's Plant mimic (960 x 600) as the renderer draws
// it after eight poll cycles of the plant simulation (the floor plan, symbols, value texts, a tint),
// encoded by libpng with its own choices of filter and compression (the reference) and by the layer's
// writer with its settings; then the whole file written (atomically, with fsync) and the layer's
// PlatformSaveDCPng of the frame. A table of other settings of both encoders shows why these were
// chosen; every encoding reports its file size ("bytes").
#include "Renderer.h"

#include "codecs/FileBytes.h"
#include "codecs/PngCodec.h"

#include <platform/Display.h>
#include <platform/Gdi.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The renderer's last frame of the sample's Plant mimic, read back from its PNG file.
const codecs::PngImage& Frame() {
    static const codecs::PngImage frame = [] {
        const fs::path previous = fs::current_path();
        const fs::path out = fs::temp_directory_path() / ("derode-bench-png-" + std::to_string(::getpid()));
        fs::current_path(DERODE_BINARY_DIR);
        ::setenv("WINDIR", (fs::path(DERODE_BINARY_DIR) / "samples/plant").c_str(), 1);
        mimic::Options options;
        options.database = "samples/plant/ri32.sqlite";
        options.mimic = "Plant";
        options.simulate = 8;
        options.outDir = out;
        std::ostringstream report;
        const mimic::Outcome outcome = mimic::render(options, report);
        fs::current_path(previous);
        if (!outcome.ok || outcome.files.empty())
            throw std::runtime_error("the sample plant could not be rendered");
        auto bytes = codecs::readFileBytes(outcome.files.back());
        fs::remove_all(out);
        if (!bytes.ok())
            throw std::runtime_error(bytes.error());
        auto png = codecs::decodePng(*bytes);
        if (!png.ok())
            throw std::runtime_error(png.error());
        return std::move(png.value());
    }();
    return frame;
}

codecs::PngSource SourceOf(const codecs::PngImage& frame, codecs::PngEncoding encoding = {}) {
    codecs::PngSource source;
    source.width = frame.width;
    source.height = frame.height;
    source.pixels = frame.pixels;
    source.stride = static_cast<std::size_t>(frame.width);
    source.encoding = encoding;
    return source;
}

// libpng's filter bits and zlib's strategies, by name.
constexpr int kPngNone = 0x08, kPngSub = 0x10, kPngUp = 0x20;
constexpr int kDefaultStrategy = 0, kRle = 3;
using codecs::PngRowFilter;

struct Candidate {
    const char* label;
    bool bLibpng;
    codecs::PngEncoding encoding; // the layer's writer
    codecs::LibpngEncoding libpngEncoding;
};

const Candidate kCandidates[] = {
    {"libpng's choices", true, {}, {}},
    {"layer's choice", false, {}, {}},
    {"libpng, none, level 1", true, {}, {kPngNone, 1, kDefaultStrategy}},
    {"libpng, sub, level 1", true, {}, {kPngSub, 1, kDefaultStrategy}},
    {"libpng, up, level 1", true, {}, {kPngUp, 1, kDefaultStrategy}},
    {"libpng, up, level 1, run-length", true, {}, {kPngUp, 1, kRle}},
    {"ISA-L, none, level 1", false, {PngRowFilter::None, 1}, {}},
    {"ISA-L, sub, level 1", false, {PngRowFilter::Sub, 1}, {}},
    {"ISA-L, up, level 0", false, {PngRowFilter::Up, 0}, {}},
    {"ISA-L, up, level 1", false, {PngRowFilter::Up, 1}, {}},
    {"ISA-L, up, level 2", false, {PngRowFilter::Up, 2}, {}},
    {"ISA-L, up, level 3", false, {PngRowFilter::Up, 3}, {}},
};

void BytesCounter(benchmark::State& state, std::size_t nBytes) {
    state.counters["bytes"] = static_cast<double>(nBytes);
    state.SetItemsProcessed(state.iterations());
}

void BM_EncodeFrame(benchmark::State& state) {
    const Candidate& candidate = kCandidates[state.range(0)];
    const codecs::PngSource source = SourceOf(Frame(), candidate.encoding);
    std::size_t nBytes = 0;
    for (auto _ : state) {
        auto bytes = candidate.bLibpng ? codecs::encodePngWithLibpng(source, candidate.libpngEncoding)
                                       : codecs::encodePng(source);
        if (!bytes.ok()) {
            state.SkipWithError(bytes.error().c_str());
            break;
        }
        nBytes = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetLabel(candidate.label);
    BytesCounter(state, nBytes);
}
BENCHMARK(BM_EncodeFrame)->DenseRange(0, std::size(kCandidates) - 1)->Unit(benchmark::kMillisecond);

// The whole file, replaced atomically (written beside it, synchronised, renamed) as the layer writes
// every PNG.
void BM_WriteFrameFile(benchmark::State& state) {
    const codecs::PngSource source = SourceOf(Frame());
    const fs::path file =
        fs::temp_directory_path() / ("derode-bench-frame-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        const codecs::Status written = codecs::writePngFile(file, source);
        if (!written.ok()) {
            state.SkipWithError(written.error().c_str());
            break;
        }
    }
    BytesCounter(state, fs::exists(file) ? static_cast<std::size_t>(fs::file_size(file)) : 0);
    fs::remove(file);
}
BENCHMARK(BM_WriteFrameFile)->Unit(benchmark::kMillisecond);

// What a host calls: the frame in a DIB section selected into a memory context, saved by the layer.
void BM_SaveDCPng(benchmark::State& state) {
    const codecs::PngImage& frame = Frame();
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), frame.width, -frame.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    std::memcpy(pBits, frame.pixels.data(), frame.pixels.size() * sizeof frame.pixels[0]);
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    const fs::path file =
        fs::temp_directory_path() / ("derode-bench-dc-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        if (!PlatformSaveDCPng(hDC, file.c_str())) {
            state.SkipWithError(PlatformGetImageSaveProblem());
            break;
        }
    }
    BytesCounter(state, fs::exists(file) ? static_cast<std::size_t>(fs::file_size(file)) : 0);
    fs::remove(file);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hBitmap);
}
BENCHMARK(BM_SaveDCPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
