// Bitmap files through the layer's LoadImage(IMAGE_BITMAP, LR_LOADFROMFILE): as a DIB section at the
// file's size, and, for a file that loads, as a device bitmap on a palette display scaled to a small
// size. A refusal always carries a reason.
#include "support/Check.h"
#include "support/DrawingSurface.h"
#include "support/MemoryFile.h"

#include <platform/Display.h>
#include <platform/Gdi.h>
#include <platform/Icons.h>

#include <cstdint>
#include <cstring>

namespace {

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
