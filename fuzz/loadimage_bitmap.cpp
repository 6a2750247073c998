// Bitmap files through the layer's LoadImage(IMAGE_BITMAP, LR_LOADFROMFILE): as a DIB section at the
// file's size, and, for a file that loads, as a device bitmap on a palette display scaled to a small
// size. A refusal always carries a reason.
#include "support/Check.h"
#include "support/DrawingSurface.h"
#include "support/MemoryFile.h"

#include <codecs/BmpDecoder.h>

#include <platform/Display.h>
#include <platform/Gdi.h>
#include <platform/Icons.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Run-length data can declare up to the decoder's limit of pixels in a few bytes; decoding those is
// correct but costs up to a second (hundreds of MiB filled), so this target passes over sizes between
// a million pixels and the limit. Sizes beyond the limit still go in: they are refused before
// anything is allocated.
constexpr std::int64_t kLargestDecodedPixels = std::int64_t{1} << 20;

std::int64_t ReadLe(const std::uint8_t* p, int nBytes) {
    std::uint32_t v = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return nBytes == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
}

bool DecodesSlowly(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeaderAt = 14;
    if (size < kHeaderAt + 16)
        return false;
    const bool bCore = ReadLe(data + kHeaderAt, 4) == 12;
    const std::int64_t nWidth = std::abs(ReadLe(data + kHeaderAt + 4, bCore ? 2 : 4));
    const std::int64_t nHeight = std::abs(ReadLe(data + kHeaderAt + (bCore ? 6 : 8), bCore ? 2 : 4));
    return nWidth * nHeight > kLargestDecodedPixels && nWidth <= codecs::kMaxBitmapSide &&
           nHeight <= codecs::kMaxBitmapSide && nWidth * nHeight <= codecs::kMaxBitmapPixels;
}

fuzz::MemoryFile& Input() {
    static fuzz::MemoryFile file;
    return file;
}

void CheckBitmap(HBITMAP hBitmap, int cx, int cy) {
    BITMAP bm{};
    FUZZ_CHECK(GetObject(hBitmap, sizeof bm, &bm) == sizeof bm);
    FUZZ_CHECK(bm.bmWidth > 0 && bm.bmHeight > 0);
    FUZZ_CHECK(cx == 0 || bm.bmWidth == cx);
    FUZZ_CHECK(cy == 0 || bm.bmHeight == cy);
    fuzz::DrawingSurface surface;
    HDC hMem = CreateCompatibleDC(surface.DC()->GetSafeHdc());
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    FUZZ_CHECK(hOld != nullptr);
    BitBlt(surface.DC()->GetSafeHdc(), -2, -3, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
    StretchBlt(surface.DC()->GetSafeHdc(), 1, 1, 9, 7, hMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    FUZZ_CHECK(DeleteObject(hBitmap));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (DecodesSlowly(data, size))
        return 0;
    Input().Write(data, size);
    FUZZ_CHECK(PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR));
    auto hBitmap = static_cast<HBITMAP>(
        LoadImage(nullptr, Input().Path(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!hBitmap) {
        FUZZ_CHECK(std::strlen(PlatformGetImageLoadProblem()) > 0);
        return 0;
    }
    CheckBitmap(hBitmap, 0, 0);

    FUZZ_CHECK(PlatformSetDisplayMode(PLATFORM_DISPLAY_PALETTE256));
    const int cx = 1 + static_cast<int>(size % 13);
    const int cy = 1 + static_cast<int>(size % 11);
    hBitmap = static_cast<HBITMAP>(LoadImage(nullptr, Input().Path(), IMAGE_BITMAP, cx, cy, LR_LOADFROMFILE));
    FUZZ_CHECK(hBitmap != nullptr);
    CheckBitmap(hBitmap, cx, cy);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A small screen, so choosing the display for every input costs little.
    PlatformSetScreenSize(64, 64);
    return 0;
}
