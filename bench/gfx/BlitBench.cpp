// Raster-operation blits against memcpy of the same bytes, on a window-sized 32-bit surface and its
// 8-bit twin.
#include "gfx/Blit.h"
#include "gfx/RasterOp.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace gfx;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

Bitmap filled(PixelFormat format, std::uint32_t value) {
    Bitmap b(kWidth, kHeight, format);
    b.fill(value);
    return b;
}

// `shift` moves the source by whole pixels, so rows of source and destination start at other offsets.
void blit(benchmark::State& state, PixelFormat format, std::uint32_t rop, int shift = 0) {
    const Bitmap src = filled(format, 0x00CDCDFF);
    Bitmap dst = filled(format, 0x00808080);
    const Pattern brush = Pattern::solid(0x00FF00FF);
    const RopBlit op{{0, 0, kWidth - shift, kHeight}, rop, &src, {shift, 0}, &brush};
    for (auto _ : state) {
        ropBlit(dst, dst.bounds(), op);
        benchmark::DoNotOptimize(dst.bytes().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(dst.bytes().size()));
}

void memcpySameBytes(benchmark::State& state, PixelFormat format) {
    const Bitmap src = filled(format, 1);
    Bitmap dst = filled(format, 2);
    for (auto _ : state) {
        std::memcpy(dst.bytes().data(), src.bytes().data(), dst.bytes().size());
        benchmark::DoNotOptimize(dst.bytes().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(dst.bytes().size()));
}

void BM_Memcpy32(benchmark::State& s) {
    memcpySameBytes(s, PixelFormat::Rgb32);
}
void BM_SrcCopy32(benchmark::State& s) {
    blit(s, PixelFormat::Rgb32, 0x00CC0020);
}
void BM_SrcCopy32Shifted(benchmark::State& s) {
    blit(s, PixelFormat::Rgb32, 0x00CC0020, 4);
}
void BM_SrcAnd32(benchmark::State& s) {
    blit(s, PixelFormat::Rgb32, 0x008800C6);
}
void BM_PatInvert32(benchmark::State& s) {
    blit(s, PixelFormat::Rgb32, 0x005A0049);
}
void BM_GenericRop32(benchmark::State& s) {
    blit(s, PixelFormat::Rgb32, 0x00B8074A);
}
void BM_Memcpy8(benchmark::State& s) {
    memcpySameBytes(s, PixelFormat::Indexed8);
}
void BM_SrcCopy8(benchmark::State& s) {
    blit(s, PixelFormat::Indexed8, 0x00CC0020);
}
void BM_SrcAnd8(benchmark::State& s) {
    blit(s, PixelFormat::Indexed8, 0x008800C6);
}

BENCHMARK(BM_Memcpy32);
BENCHMARK(BM_SrcCopy32);
BENCHMARK(BM_SrcCopy32Shifted);
BENCHMARK(BM_SrcAnd32);
BENCHMARK(BM_PatInvert32);
BENCHMARK(BM_GenericRop32);
BENCHMARK(BM_Memcpy8);
BENCHMARK(BM_SrcCopy8);
BENCHMARK(BM_SrcAnd8);

} // namespace

BENCHMARK_MAIN();
