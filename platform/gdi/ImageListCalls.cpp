// Image lists: icons stored at the list's size and colour depth, drawn through their masks.
#include "gdi/ColorMapping.h"
#include "gdi/Display.h"
#include "gdi/IconObject.h"
#include "gdi/LogicalPalette.h"
#include "gdi/LowMemory.h"

#include "gfx/Fill.h"
#include "gfx/MaskedDraw.h"

#include <platform/DC.h>
#include <platform/ImageList.h>

#include <array>
#include <limits>
#include <optional>

using namespace gdi;

namespace {

constexpr int kMaxImageSide = 256;

struct ImageListObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::ImageList;
    ImageListObject(int cx, int cy, UINT flags) : Object(kKind), cx(cx), cy(cy), flags(flags) {}

    int cx;
    int cy;
    UINT flags;
    COLORREF background = CLR_NONE;
    std::vector<IconImageData> images;

    bool masked() const { return (flags & ILC_MASK) != 0; }
    UINT depth() const { return flags & 0xFE; }
};

ImageListObject* listOf(HIMAGELIST himl) {
    return lookup<ImageListObject>(himl);
}

std::uint32_t nearestOf(std::span<const std::uint32_t> colours, std::uint32_t rgb) {
    std::uint32_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::uint32_t c : colours) {
        const int d = colorDistance(rgb, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

const std::array<std::uint32_t, 16>& standard16() {
    static const std::array<std::uint32_t, 16> colours = [] {
        std::array<std::uint32_t, 16> c{};
        const auto& statics = SystemPalette::staticColors();
        for (int i = 0; i < 8; ++i)
            c[static_cast<std::size_t>(i)] = statics[static_cast<std::size_t>(i)];
        for (int i = 0; i < 8; ++i)
            c[static_cast<std::size_t>(8 + i)] = statics[static_cast<std::size_t>(12 + i)];
        return c;
    }();
    return colours;
}

// The 20 static colours and a six-level colour cube.
const std::vector<std::uint32_t>& default256() {
    static const std::vector<std::uint32_t> colours = [] {
        std::vector<std::uint32_t> c(SystemPalette::staticColors().begin(),
                                     SystemPalette::staticColors().end());
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t g = 0; g < 6; ++g)
                for (std::uint32_t b = 0; b < 6; ++b)
                    c.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
        return c;
    }();
    return colours;
}

std::uint32_t reduceColour(UINT depth, std::uint32_t rgb) {
    switch (depth) {
    case ILC_COLOR16: {
        const auto five = [](std::uint32_t v) { return ((v >> 3) << 3) | (v >> 5); };
        return five((rgb >> 16) & 0xFF) << 16 | five((rgb >> 8) & 0xFF) << 8 | five(rgb & 0xFF);
    }
    case ILC_COLOR24:
    case ILC_COLOR32:
        return rgb;
    case ILC_COLOR8:
        return nearestOf(default256(), rgb);
    case ILC_COLORDDB:
        return Display::instance().hasPalette() ? nearestOf(SystemPalette::staticColors(), rgb) : rgb;
    default: // ILC_COLOR, ILC_COLOR4
        return nearestOf(standard16(), rgb);
    }
}

// The icon as the list stores it: at the list's size and depth; masked pixels black so that drawing
// through the mask shows the screen there.
IconImageData storedImage(const ImageListObject& list, const IconImageData& icon) {
    IconImageData image = scaledIconImage(icon, list.cx, list.cy);
    const bool keepAlpha = image.hasAlpha && list.depth() == ILC_COLOR32;
    // Icons are drawn in few colours, mostly in runs: the last reduction is kept for the next pixel.
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = reduceColour(list.depth(), 0);
    for (int y = 0; y < image.height; ++y) {
        const std::span<std::uint32_t> color = image.color.row32(y);
        const std::span<std::uint8_t> mask = image.mask.row8(y);
        for (std::size_t x = 0; x < color.size(); ++x) {
            std::uint32_t px = color[x];
            if (image.hasAlpha && !keepAlpha) { // flattened onto black
                const std::uint32_t a = px >> 24;
                const auto ch = [a](std::uint32_t v) { return (v * a + 127) / 255; };
                px = ch((px >> 16) & 0xFF) << 16 | ch((px >> 8) & 0xFF) << 8 | ch(px & 0xFF);
            }
            const bool isMasked = list.masked() && x < mask.size() && mask[x];
            std::uint32_t rgb = 0;
            if (!isMasked) {
                if ((px & 0x00FFFFFF) != lastIn) {
                    lastIn = px & 0x00FFFFFF;
                    lastOut = reduceColour(list.depth(), lastIn);
                }
                rgb = lastOut;
            }
            color[x] = keepAlpha ? (px & 0xFF000000) | rgb : rgb;
            if (!list.masked() && x < mask.size())
                mask[x] = 0;
        }
    }
    image.hasAlpha = keepAlpha;
    return image;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx < 1 || cy < 1 || cx > kMaxImageSide || cy > kMaxImageSide)
        return nullptr;
    return failingOnLowMemory<HIMAGELIST>(nullptr, [&] {
        return static_cast<HIMAGELIST>(
            HandleTable::instance().add(std::make_unique<ImageListObject>(cx, cy, flags)));
    });
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    return listOf(himl) && HandleTable::instance().remove(himl) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    const ImageListObject* list = listOf(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    const ImageListObject* list = listOf(himl);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    ImageListObject* list = listOf(himl);
    const auto* icon = lookup<IconObject>(hicon);
    if (!list || !icon || i < -1 || i >= static_cast<int>(list->images.size()))
        return -1;
    // The list is changed only once the stored image is made (and, to add it, room for it).
    return failingOnLowMemory(-1, [&] {
        IconImageData image = storedImage(*list, icon->image);
        if (i == -1) {
            list->images.push_back(std::move(image));
            return static_cast<int>(list->images.size()) - 1;
        }
        list->images[static_cast<std::size_t>(i)] = std::move(image);
        return i;
    });
}

BOOL ImageList_Remove(HIMAGELIST himl, int i) {
    ImageListObject* list = listOf(himl);
    if (!list || i < -1 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    if (i == -1)
        list->images.clear();
    else
        list->images.erase(list->images.begin() + i);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
    ImageListObject* list = listOf(himl);
    if (!list)
        return CLR_NONE;
    const COLORREF previous = list->background;
    list->background = clrBk;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    const ImageListObject* list = listOf(himl);
    return list ? list->background : CLR_NONE;
}

namespace {

BOOL drawImage(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    const ImageListObject* list = listOf(himl);
    auto* dc = lookup<DcObject>(hdcDst);
    if (!list || !dc || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    const IconImageData& image = list->images[static_cast<std::size_t>(i)];
    if (fStyle & ILD_MASK)
        return drawIconImage(*dc, x, y, image, DI_MASK) ? TRUE : FALSE;
    if ((fStyle & ILD_IMAGE) || !list->masked())
        return drawIconImage(*dc, x, y, image, DI_IMAGE) ? TRUE : FALSE;

    const gfx::IntPoint at = dc->toSurface(x, y);
    const gfx::IntRect rect{at.x, at.y, at.x + image.width, at.y + image.height};
    const bool transparent = (fStyle & ILD_TRANSPARENT) || list->background == CLR_NONE;
    if (image.hasAlpha) {
        if (!transparent)
            gfx::fillRect(dc->surface->pixels, dc->clipRect(), rect, deviceColor(*dc, list->background));
        return drawIconImage(*dc, x, y, image, DI_NORMAL) ? TRUE : FALSE;
    }
    gfx::MaskedBlit op;
    std::optional<gfx::Bitmap> colors;
    if (surfaceTakesImageColors(*dc, image.color)) {
        op.image = &image.color;
        op.imageBits = 0x00FFFFFF;
    } else {
        colors = imageForSurface(*dc, image.color);
        op.image = &*colors;
    }
    op.dstRect = rect;
    op.mask = &image.mask;
    op.masked = transparent ? gfx::MaskedArea::KeepDestination : gfx::MaskedArea::Fill;
    op.fillValue = transparent ? 0 : deviceColor(*dc, list->background);
    return gfx::maskedBlit(dc->surface->pixels, dc->clipRect(), op) == gfx::BlitStatus::Done ? TRUE : FALSE;
}

} // namespace

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    return failingOnLowMemory<BOOL>(FALSE, [&] { return drawImage(himl, i, hdcDst, x, y, fStyle); });
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT) {
    const ImageListObject* list = listOf(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->images.size()))
        return nullptr;
    return failingOnLowMemory<HICON>(
        nullptr, [&] { return addIcon(list->images[static_cast<std::size_t>(i)], false); });
}

// ---- CImageList ----------------------------------------------------------------------------------

CImageList::~CImageList() {
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    // A second Create replaces the list held before, which is released.
    DeleteImageList();
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    if (m_hImageList || !hImageList)
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const {
    return ImageList_GetImageCount(m_hImageList);
}
int CImageList::Add(HICON hIcon) {
    return ImageList_AddIcon(m_hImageList, hIcon);
}
int CImageList::Replace(int nImage, HICON hIcon) {
    return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}
BOOL CImageList::Remove(int nImage) {
    return ImageList_Remove(m_hImageList, nImage);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    if (!pDC)
        return FALSE;
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

COLORREF CImageList::SetBkColor(COLORREF cr) {
    return ImageList_SetBkColor(m_hImageList, cr);
}
COLORREF CImageList::GetBkColor() const {
    return ImageList_GetBkColor(m_hImageList);
}
HICON CImageList::ExtractIcon(int nImage) {
    return ImageList_ExtractIcon(nullptr, m_hImageList, nImage);
}
