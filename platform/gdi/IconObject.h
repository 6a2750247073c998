// Icons as the handle table holds them, and the pieces that make and draw them.
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/HandleTable.h"

#include "gfx/Bitmap.h"

#include <platform/Icons.h>

#include <vector>

namespace gdi {

struct IconImageData {
    int width = 0;
    int height = 0;
    // Rgb32 layout: 0xAARRGGBB when hasAlpha (straight alpha), else 0x00RRGGBB.
    gfx::Bitmap color{0, 0, gfx::PixelFormat::Rgb32};
    // Indexed8 layout: 0xFF where the AND mask is 1 (the screen shows through), 0 elsewhere.
    gfx::Bitmap mask{0, 0, gfx::PixelFormat::Indexed8};
    bool hasAlpha = false;
};

struct IconObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Icon;
    explicit IconObject(IconImageData data) : Object(kKind), image(std::move(data)) {}

    IconImageData image;
    bool isIcon = true;
    DWORD hotspotX = 0;
    DWORD hotspotY = 0;
    bool shared = false; // LoadIcon and LR_SHARED icons: DestroyIcon leaves them alone
};

// An icon image from decoded pixels (0xAARRGGBB, top-down) and an AND mask (1 = transparent).
IconImageData iconImageFromPixels(int width, int height, const std::vector<std::uint32_t>& argb,
                                  const std::vector<std::uint8_t>& andMask, bool hasAlpha);

// The image scaled to width x height by pixel replication (unchanged when the size is the same).
IconImageData scaledIconImage(const IconImageData& image, int width, int height);

// Registers an icon; null when the table is full or memory runs out.
HICON addIcon(IconImageData image, bool shared);

// Draws an icon image at (x, y) in logical coordinates with DI_* flags; the image already has the
// size to draw.
bool drawIconImage(DcObject& dc, int x, int y, const IconImageData& image, UINT flags);

// The colour image in the format of the context's surface, as the context shows each colour (alpha
// dropped).
gfx::Bitmap imageForSurface(const DcObject& dc, const gfx::Bitmap& color);
// Whether the context's surface takes the colour image's values as they are, its top byte left out
// (a true-colour surface), so that a blit needs no converted copy; not on the simple pixel paths.
bool surfaceTakesImageColors(const DcObject& dc, const gfx::Bitmap& color);

} // namespace gdi
