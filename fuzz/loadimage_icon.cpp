// Icon files through the layer's LoadImage(IMAGE_ICON, LR_LOADFROMFILE): at the size of the first
// image, at the standard size and at the small size. A loaded icon has the size asked for, draws onto
// a surface at any position and hands out its bitmaps; a refusal always carries a reason.
#include "support/Check.h"
#include "support/DrawingSurface.h"
#include "support/MemoryFile.h"

#include <platform/Gdi.h>
#include <platform/Icons.h>

#include <cstdint>
#include <cstring>

namespace {

fuzz::MemoryFile& Input() {
    static fuzz::MemoryFile file;
    return file;
}

void CheckIcon(HICON hIcon, int cx, int cy) {
    ICONINFO info{};
    FUZZ_CHECK(GetIconInfo(hIcon, &info));
    BITMAP mask{};
    FUZZ_CHECK(GetObject(info.hbmMask, sizeof mask, &mask) == sizeof mask);
    FUZZ_CHECK(cx == 0 || mask.bmWidth == cx);
    FUZZ_CHECK(cy == 0 || mask.bmHeight == cy || mask.bmHeight == 2 * cy);
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);

    fuzz::DrawingSurface surface;
    HDC hdc = surface.DC()->GetSafeHdc();
    FUZZ_CHECK(DrawIcon(hdc, -5, -7, hIcon));
    FUZZ_CHECK(DrawIconEx(hdc, 30, 20, hIcon, 0, 0, 0, nullptr, DI_NORMAL));
    FUZZ_CHECK(DrawIconEx(hdc, 3, 3, hIcon, 5, 9, 0, nullptr, DI_MASK));
    HICON hCopy = CopyIcon(hIcon);
    FUZZ_CHECK(hCopy != nullptr);
    FUZZ_CHECK(DestroyIcon(hCopy));
    FUZZ_CHECK(DestroyIcon(hIcon));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input().Write(data, size);
    auto hIcon = static_cast<HICON>(LoadImage(nullptr, Input().Path(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    if (!hIcon) {
        FUZZ_CHECK(std::strlen(PlatformGetImageLoadProblem()) > 0);
        return 0;
    }
    CheckIcon(hIcon, 0, 0);
    struct Size {
        int cx, cy;
        UINT fuLoad;
    };
    for (const Size& s : {Size{0, 0, LR_DEFAULTSIZE}, Size{16, 16, 0}, Size{7, 40, 0}}) {
        hIcon = static_cast<HICON>(
            LoadImage(nullptr, Input().Path(), IMAGE_ICON, s.cx, s.cy, LR_LOADFROMFILE | s.fuLoad));
        // The file loaded once: another size may be refused only with a reason.
        if (!hIcon) {
            FUZZ_CHECK(std::strlen(PlatformGetImageLoadProblem()) > 0);
            continue;
        }
        CheckIcon(hIcon, s.fuLoad == LR_DEFAULTSIZE ? GetSystemMetrics(SM_CXICON) : s.cx,
                  s.fuLoad == LR_DEFAULTSIZE ? GetSystemMetrics(SM_CYICON) : s.cy);
    }
    return 0;
}
