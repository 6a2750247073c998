// The 8-bit picture's pixel work against memcpy of the same bytes, and loading large 8-bit and 24-bit
// files through CDIB, through the layer's LoadImage and through stb_image, side by side, with a plain
// read of the 8-bit file into a block of its size as the floor of CDIB::Load (which keeps the file's
// 8-bit block as it is).
#include <DIB.h>

#include <platform/GdiObjects.h>
#include <platform/Icons.h>

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 2048;

// A picture whose indices vary over the whole table.
void FillPicture(CDIB& dib, int nSide) {
    dib.Create(nSide, nSide);
    BYTE* pBits = dib.GetBitsAddress();
    const auto nRow = static_cast<std::size_t>(dib.GetStorageWidth());
    for (std::size_t y = 0; y < static_cast<std::size_t>(nSide); ++y)
        for (std::size_t x = 0; x < nRow; ++x)
            pBits[y * nRow + x] = static_cast<BYTE>(x * 7 + y * 13 + (x * y >> 5));
    for (int i = 0; i < 256; ++i)
        dib.GetClrTabAddress()[i] =
            RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i * 3), static_cast<BYTE>(255 - i), 0};
}

std::size_t PixelBytes(int nSide) {
    return static_cast<std::size_t>((nSide + 3) & ~3) * static_cast<std::size_t>(nSide);
}

// The reference copy. The destination starts 64 bytes into its buffer: two page-aligned blocks make
// the processor's string copy stall on 4 KiB aliasing, which would flatter every comparison with it.
void MemcpyOf(benchmark::State& state, std::size_t nBytes) {
    std::vector<BYTE> source(nBytes, 1), dest(nBytes + 64);
    for (auto _ : state) {
        std::memcpy(dest.data() + 64, source.data(), nBytes);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
}

// ---- MapColorsToPalette ------------------------------------------------------------------------------

void BM_MapColorsToPalette(benchmark::State& state) {
    const int nSide = static_cast<int>(state.range(0));
    CDIB dib;
    FillPicture(dib, nSide);
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* pLog = reinterpret_cast<LOGPALETTE*>(storage.data());
    pLog->palVersion = 0x300;
    pLog->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        pLog->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 5), static_cast<BYTE>(i), 0};
    CPalette palette;
    palette.CreatePalette(pLog);
    // Every round maps the picture's own colours again: after a round its colour table equals the
    // palette, which would make the translation the identity.
    std::vector<RGBQUAD> colors(dib.GetClrTabAddress(), dib.GetClrTabAddress() + 256);
    for (auto _ : state) {
        std::copy(colors.begin(), colors.end(), dib.GetClrTabAddress());
        dib.MapColorsToPalette(&palette);
        benchmark::DoNotOptimize(dib.GetBitsAddress());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PixelBytes(nSide)));
}

void BM_MapColorsToPalette_Memcpy(benchmark::State& state) {
    MemcpyOf(state, PixelBytes(static_cast<int>(state.range(0))));
}

// ---- CopyBits ------------------------------------------------------------------------------------

void CopyBitsOf(benchmark::State& state, int nTransparent) {
    const int nSide = static_cast<int>(state.range(0));
    CDIB source, dest;
    FillPicture(source, nSide);
    FillPicture(dest, nSide);
    for (auto _ : state) {
        source.CopyBits(&dest, 0, 0, nSide, nSide, 0, 0, nTransparent);
        benchmark::DoNotOptimize(dest.GetBitsAddress());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * nSide * nSide);
}

void BM_CopyBits(benchmark::State& state) {
    CopyBitsOf(state, -1);
}

void BM_CopyBits_Transparent(benchmark::State& state) {
    CopyBitsOf(state, 0);
}

// The same rows as one block.
void BM_CopyBits_Memcpy(benchmark::State& state) {
    const auto nSide = static_cast<std::size_t>(state.range(0));
    MemcpyOf(state, nSide * nSide);
}

// ---- Loading large files ------------------------------------------------------------------------

// 2048 x 2048 pixels, bottom-up, uncompressed, with a 40-byte header: the 8-bit picture above, or a
// 24-bit picture of varied colours.
const std::string& LargeFile(int nBitCount) {
    static const std::string path8 = [] {
        const auto file = std::filesystem::temp_directory_path() / "derode-bench-dib-8bit.bmp";
        CDIB dib;
        FillPicture(dib, kSide);
        const auto nPixels = static_cast<DWORD>(PixelBytes(kSide));
        BITMAPFILEHEADER fh{0x4D42, 14 + 1064 + nPixels, 0, 0, 14 + 1064};
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
        out.write(reinterpret_cast<const char*>(dib.GetBitmapInfoAddress()), 1064 + nPixels);
        return file.string();
    }();
    static const std::string path24 = [] {
        const auto file = std::filesystem::temp_directory_path() / "derode-bench-dib-24bit.bmp";
        const DWORD nRow = (kSide * 3 + 3) & ~3u;
        const DWORD nPixels = nRow * kSide;
        BITMAPFILEHEADER fh{0x4D42, 14 + 40 + nPixels, 0, 0, 14 + 40};
        BITMAPINFOHEADER ih{40, kSide, kSide, 1, 24, BI_RGB, nPixels, 0, 0, 0, 0};
        std::vector<BYTE> rows(nPixels);
        for (std::size_t y = 0; y < kSide; ++y)
            for (std::size_t x = 0; x < nRow; ++x)
                rows[y * nRow + x] = static_cast<BYTE>(x * 7 + y * 13 + (x * y >> 5));
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
        out.write(reinterpret_cast<const char*>(&ih), sizeof ih);
        out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
        return file.string();
    }();
    return nBitCount == 8 ? path8 : path24;
}

// CDIB takes 8-bit files and refuses deeper ones with -7, after reading the whole file.
void LoadCDIB(benchmark::State& state, int nBitCount) {
    const int nExpected = nBitCount == 8 ? 1 : -7;
    CDIB dib;
    for (auto _ : state) {
        if (dib.Load(LargeFile(nBitCount).c_str()) != nExpected) {
            state.SkipWithError("CDIB::Load gave an unexpected result");
            break;
        }
        benchmark::DoNotOptimize(dib.GetBitsAddress());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

void LoadImageOf(benchmark::State& state, int nBitCount) {
    for (auto _ : state) {
        auto hBitmap = static_cast<HBITMAP>(LoadImage(nullptr, LargeFile(nBitCount).c_str(), IMAGE_BITMAP, 0,
                                                      0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!hBitmap) {
            state.SkipWithError("LoadImage refused the file");
            break;
        }
        benchmark::DoNotOptimize(hBitmap);
        DeleteObject(hBitmap);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

// The peer gives 32-bit pixels as LoadImage's DIB section holds them.
void LoadStb(benchmark::State& state, int nBitCount) {
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(LargeFile(nBitCount).c_str(), &w, &h, &n, 4);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_Load8_CDIB(benchmark::State& state) {
    LoadCDIB(state, 8);
}
void BM_Load8_LoadImage(benchmark::State& state) {
    LoadImageOf(state, 8);
}
// The floor: the file opened as CDIB::Load opens it and read whole into one block.
void BM_Load8_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        CFile file;
        if (!file.Open(LargeFile(8).c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
            state.SkipWithError("the file cannot be opened");
            break;
        }
        const UINT nLength = static_cast<UINT>(file.GetLength());
        std::unique_ptr<BYTE[]> block(new BYTE[nLength]);
        if (file.Read(block.get(), nLength) != nLength) {
            state.SkipWithError("short read");
            break;
        }
        file.Close();
        benchmark::DoNotOptimize(block.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide * 4);
}
void BM_Load8_Stb(benchmark::State& state) {
    LoadStb(state, 8);
}
void BM_Load24_CDIB(benchmark::State& state) {
    LoadCDIB(state, 24);
}
void BM_Load24_LoadImage(benchmark::State& state) {
    LoadImageOf(state, 24);
}
void BM_Load24_Stb(benchmark::State& state) {
    LoadStb(state, 24);
}

BENCHMARK(BM_MapColorsToPalette)->Arg(64)->Arg(640)->Arg(kSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapColorsToPalette_Memcpy)->Arg(64)->Arg(640)->Arg(kSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBits)->Arg(64)->Arg(640)->Arg(kSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBits_Transparent)->Arg(640)->Arg(kSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBits_Memcpy)->Arg(64)->Arg(640)->Arg(kSide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load8_CDIB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load8_LoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load8_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load8_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load24_CDIB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load24_LoadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load24_Stb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
