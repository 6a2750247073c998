// BitBlt between a palette display's surfaces and true-colour DIB sections, the transfers that convert
// every pixel: palette indices shown as true colour through the system palette, and true colour matched
// to the destination's logical palette. A copy within one format is the reference.
#include <benchmark/benchmark.h>

#include <platform/Display.h>
#include <platform/Gdi.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct PaletteSurfaces {
    PaletteSurfaces() {
        PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256);
        std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
        auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
        log->palVersion = 0x300;
        log->palNumEntries = 236;
        for (int i = 0; i < 236; ++i)
            log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i * 73 + 29),
                                               static_cast<BYTE>(255 - i), PC_NOCOLLAPSE};
        palette = CreatePalette(log);

        BITMAPINFO info{};
        info.bmiHeader =
            BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // A drawing's colours: runs of one colour, a few hundred colours in all.
        auto* pixels = static_cast<std::uint32_t*>(bits);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[y * kWidth + x] =
                    static_cast<std::uint32_t>(((x / 16) * 0x0A0B0C + (y / 8) * 0x030507) & 0x00FFFFFF);
        HDC screen = GetDC(nullptr);
        indexed = CreateCompatibleBitmap(screen, kWidth, kHeight);
        indexedCopy = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        colorDc = Select(color);
        indexedDc = Select(indexed);
        indexedCopyDc = Select(indexedCopy);
        BitBlt(indexedDc, 0, 0, kWidth, kHeight, colorDc, 0, 0, SRCCOPY);
    }
    ~PaletteSurfaces() {
        for (HDC dc : {colorDc, indexedDc, indexedCopyDc})
            DeleteDC(dc);
        for (HBITMAP bitmap : {color, indexed, indexedCopy})
            DeleteObject(bitmap);
        DeleteObject(palette);
        PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR);
    }
    HDC Select(HBITMAP bitmap) {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        return dc;
    }

    HPALETTE palette = nullptr;
    HBITMAP color = nullptr, indexed = nullptr, indexedCopy = nullptr;
    HDC colorDc = nullptr, indexedDc = nullptr, indexedCopyDc = nullptr;
};

void Transfer(benchmark::State& state, HDC PaletteSurfaces::*to, HDC PaletteSurfaces::*from) {
    PaletteSurfaces s;
    for (auto _ : state)
        BitBlt(s.*to, 0, 0, kWidth, kHeight, s.*from, 0, 0, SRCCOPY);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_BitBltIndexedToTrueColour(benchmark::State& state) {
    Transfer(state, &PaletteSurfaces::colorDc, &PaletteSurfaces::indexedDc);
}
void BM_BitBltTrueColourToIndexed(benchmark::State& state) {
    Transfer(state, &PaletteSurfaces::indexedDc, &PaletteSurfaces::colorDc);
}
void BM_BitBltIndexedToIndexed(benchmark::State& state) {
    Transfer(state, &PaletteSurfaces::indexedCopyDc, &PaletteSurfaces::indexedDc);
}
BENCHMARK(BM_BitBltIndexedToTrueColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltTrueColourToIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltIndexedToIndexed)->Unit(benchmark::kMicrosecond);

} // namespace
