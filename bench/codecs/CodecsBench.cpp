// Decoding large bitmap files through our decoder and through stb_image, side by side. Both produce
// 32-bit pixels; ours also keeps the index plane of the 8-bit file.
#include "codecs/BmpDecoder.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSide = 2048;

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A bottom-up, uncompressed file with a 40-byte header and a varied picture.
std::vector<std::uint8_t> makeFile(int bitCount) {
    const std::uint32_t palette = bitCount == 8 ? 256 * 4 : 0;
    const std::uint32_t stride = (kSide * bitCount / 8 + 3) / 4 * 4;
    const std::uint32_t offset = 14 + 40 + palette;
    std::vector<std::uint8_t> out{'B', 'M'};
    put(out, offset + stride * kSide, 4);
    put(out, 0, 4);
    put(out, offset, 4);
    put(out, 40, 4);
    put(out, kSide, 4);
    put(out, kSide, 4);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(bitCount), 2);
    put(out, 0, 4 * 4);
    put(out, 0, 4 * 2);
    for (std::uint32_t i = 0; i < palette / 4; ++i) {
        put(out, i * 0x010305u, 4);
    }
    for (int y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < stride; ++x) {
            out.push_back(static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y >> 5)));
        }
    }
    return out;
}

void decodeOurs(benchmark::State& state, int bitCount) {
    const auto file = makeFile(bitCount);
    for (auto _ : state) {
        auto image = codecs::decodeBmp(file);
        if (!image) {
            state.SkipWithError(image.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(image->pixels.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

void decodePeer(benchmark::State& state, int bitCount) {
    const auto file = makeFile(bitCount);
    for (auto _ : state) {
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_Bmp24_Ours(benchmark::State& state) {
    decodeOurs(state, 24);
}
void BM_Bmp24_Stb(benchmark::State& state) {
    decodePeer(state, 24);
}
void BM_Bmp8_Ours(benchmark::State& state) {
    decodeOurs(state, 8);
}
void BM_Bmp8_Stb(benchmark::State& state) {
    decodePeer(state, 8);
}

BENCHMARK(BM_Bmp24_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8_Stb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
