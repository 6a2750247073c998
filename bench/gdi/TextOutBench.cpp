// ExtTextOut of a short value text, as a text view draws it: with the glyph cache emptied before every
// draw (each glyph rasterised) against the repeat (every glyph from the cache). The repeat should cost
// at least five times less.
#include <benchmark/benchmark.h>

#include <platform/Display.h>
#include <platform/Gdi.h>

namespace {

constexpr char kText[] = "Temp 21.4 C";

struct TextSurface {
    TextSurface() {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, 200, 40);
        ReleaseDC(nullptr, screen);
        SelectObject(dc, bitmap);
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        const RECT rc{0, 0, 200, 40};
        draw(rc); // resolves the face once, outside the measurement
    }
    ~TextSurface() {
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    void draw(const RECT& rc) { ExtTextOut(dc, 4, 4, 0, &rc, kText, sizeof kText - 1, nullptr); }

    HDC dc;
    HBITMAP bitmap;
    HFONT font;
};

void BM_ExtTextOutFirstDraw(benchmark::State& state) {
    TextSurface s;
    const RECT rc{0, 0, 200, 40};
    for (auto _ : state) {
        state.PauseTiming();
        PlatformDropGlyphCaches();
        state.ResumeTiming();
        s.draw(rc);
    }
}
BENCHMARK(BM_ExtTextOutFirstDraw);

void BM_ExtTextOutRepeat(benchmark::State& state) {
    TextSurface s;
    const RECT rc{0, 0, 200, 40};
    for (auto _ : state)
        s.draw(rc);
}
BENCHMARK(BM_ExtTextOutRepeat);

} // namespace

BENCHMARK_MAIN();
