#include "DibExercise.h"

#include "Check.h"
#include "DrawingSurface.h"

#include <DIB.h>

#include <platform/Archive.h>
#include <platform/File.h>
#include <platform/GdiObjects.h>

#include <cstring>
#include <vector>

namespace fuzz {

namespace {

std::size_t BlockBytes(CDIB& dib) {
    return static_cast<std::size_t>(CDIB::kPixelOffset) +
           static_cast<std::size_t>(dib.GetStorageWidth()) * static_cast<std::size_t>(dib.GetHeight());
}

void CheckAccessors(CDIB& dib) {
    const int w = dib.GetWidth();
    const int h = dib.GetHeight();
    FUZZ_CHECK(w > 0 && h > 0);
    FUZZ_CHECK(dib.GetStorageWidth() % 4 == 0 && dib.GetStorageWidth() >= w);
    // The corners are inside the block (AddressSanitizer sees the reads); one step outside is null.
    const BYTE corners = static_cast<BYTE>(*dib.GetPixelAddress(0, 0) ^ *dib.GetPixelAddress(w - 1, h - 1) ^
                                           *dib.GetPixelAddress(w - 1, 0) ^ *dib.GetPixelAddress(0, h - 1));
    (void)corners;
    FUZZ_CHECK(dib.GetPixelAddress(w, 0) == nullptr && dib.GetPixelAddress(0, h) == nullptr);
    FUZZ_CHECK(dib.GetPixelAddress(-1, 0) == nullptr && dib.GetPixelAddress(0, -1) == nullptr);
    const RGBQUAD slot0 = dib.GetClrTabAddress()[0];
    FUZZ_CHECK(dib.GetPixelColor(-1, h) == RGB(slot0.rgbRed, slot0.rgbGreen, slot0.rgbBlue));
    CRect rc;
    dib.GetRect(&rc);
    FUZZ_CHECK(rc == CRect(0, 0, w, h));
}

void CheckCopies(CDIB& dib) {
    CDIB target;
    FUZZ_CHECK(target.Create(7, 5) == 1);
    const int w = dib.GetWidth();
    const int h = dib.GetHeight();
    struct Copy {
        int xDest, yDest, nWidth, nHeight, xSrc, ySrc, nTransparent;
    };
    const Copy copies[] = {
        {0, 0, w, h, 0, 0, -1},
        {-3, -2, w + 8, h + 8, -1, -1, 0},
        {5, 4, 100, 100, w - 1, h - 1, 7},
        {0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFF0, 0, -1},
        {2, 1, -5, 3, 0, 0, -1},
    };
    for (const Copy& c : copies)
        dib.CopyBits(&target, c.xDest, c.yDest, c.nWidth, c.nHeight, c.xSrc, c.ySrc, c.nTransparent);
    // Onto itself, overlapping.
    dib.CopyBits(&dib, 1, 1, w, h, 0, 0, -1);
    dib.CopyBits(&dib, 0, 0, w, h, 1, 1, 3);
}

void CheckDrawing(CDIB& dib) {
    DrawingSurface surface;
    const int h = dib.GetHeight();
    FUZZ_CHECK(dib.Draw(surface.DC(), 0, 0) <= h);
    dib.Draw(surface.DC(), -dib.GetWidth() / 2, -h / 2);
    dib.Draw(surface.DC(), DrawingSurface::kWidth - 1, DrawingSurface::kHeight - 1);
}

void CheckPaletteMapping(CDIB& dib) {
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[2];
    } palette{{0x300, 3, {{255, 0, 0, 0}}}, {{0, 255, 0, 0}, {10, 20, 30, 0}}};
    CPalette pal;
    FUZZ_CHECK(pal.CreatePalette(&palette.head));
    FUZZ_CHECK(dib.MapColorsToPalette(&pal) == 1);
    const int w = dib.GetWidth();
    const int h = dib.GetHeight();
    FUZZ_CHECK(dib.GetPixelIndex(0, 0) < 3 && dib.GetPixelIndex(w - 1, h - 1) < 3);
    FUZZ_CHECK(dib.GetPixelIndex(w / 2, h / 2) < 3);
    FUZZ_CHECK(dib.GetPixelColor(0, 0) == RGB(255, 0, 0) || dib.GetPixelColor(0, 0) == RGB(0, 255, 0) ||
               dib.GetPixelColor(0, 0) == RGB(10, 20, 30));
}

void CheckArchiveRoundTrip(CDIB& dib) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        dib.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CDIB back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    FUZZ_CHECK(back.GetWidth() == dib.GetWidth() && back.GetHeight() == dib.GetHeight());
    FUZZ_CHECK(std::memcmp(back.GetBitmapInfoAddress(), dib.GetBitmapInfoAddress(), BlockBytes(dib)) == 0);
}

} // namespace

void ExerciseAcceptedDib(CDIB& dib) {
    CheckAccessors(dib);
    CheckArchiveRoundTrip(dib);
    CheckCopies(dib);
    CheckDrawing(dib);
    CheckPaletteMapping(dib);
    CheckAccessors(dib);
}

} // namespace fuzz
