// LoadImage and LoadIcon: bitmap and icon files, module resources and the stock icons.
#include "gdi/BitmapFactory.h"
#include "gdi/Display.h"
#include "gdi/IconObject.h"
#include "gdi/ImageSurface.h"
#include "gdi/StockIcons.h"

#include "codecs/BmpDecoder.h"
#include "codecs/FileBytes.h"
#include "codecs/IcoDecoder.h"

#include <platform/Icons.h>
#include <platform/LastError.h>
#include <platform/Resources.h>

#include <map>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

using namespace gdi;

namespace {

constexpr int kIconSize = 32;

thread_local std::string t_problem;

// Joins the pieces of a reason (built by appending: GCC 12 misreads chains of string additions).
std::string reason(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view p : parts)
        text.append(p);
    return text;
}

std::string sizeText(int width, int height) {
    return reason({std::to_string(width), "x", std::to_string(height)});
}

template <typename H> H fail(std::string reason) {
    t_problem = std::move(reason);
    return nullptr;
}

std::string nameText(LPCSTR name) {
    if (!name)
        return "(null)";
    if (IS_INTRESOURCE(name))
        return reason({"#", std::to_string(reinterpret_cast<std::uintptr_t>(name))});
    return name;
}

// The bytes of a module's resource, or an empty span with the reason set.
std::span<const std::uint8_t> resourceBytes(HINSTANCE hInst, LPCSTR name, LPCSTR type) {
    HRSRC info = FindResource(hInst, name, type);
    if (!info) {
        t_problem = reason({"the module has no resource ", nameText(name), " of that type"});
        return {};
    }
    HGLOBAL data = LoadResource(hInst, info);
    const void* bytes = data ? LockResource(data) : nullptr;
    const DWORD size = SizeofResource(hInst, info);
    if (!bytes || size == 0) {
        t_problem = reason({"the resource ", nameText(name), " is empty"});
        return {};
    }
    return {static_cast<const std::uint8_t*>(bytes), size};
}

// Shared images: one handle per (module, name, type, size).
using SharedKey = std::tuple<HINSTANCE, std::string, UINT, int, int>;
std::map<SharedKey, HANDLE>& sharedImages() {
    static auto* images = new std::map<SharedKey, HANDLE>;
    return *images;
}

HICON iconFromBytes(std::span<const std::uint8_t> bytes, int cx, int cy, UINT fuLoad, bool shared) {
    const bool defaultSize = (fuLoad & LR_DEFAULTSIZE) != 0;
    const int askX = cx ? cx : defaultSize ? kIconSize : 0;
    const int askY = cy ? cy : defaultSize ? kIconSize : 0;
    auto decoded = codecs::decodeIcon(bytes, askX, askY, Display::instance().bitsPerPixel());
    if (!decoded)
        return fail<HICON>(decoded.error());
    const codecs::IconImage& icon = decoded.value();
    IconImageData image =
        iconImageFromPixels(icon.width, icon.height, icon.pixels, icon.mask, icon.bitCount == 32);
    const int width = askX ? askX : icon.width;
    const int height = askY ? askY : icon.height;
    if (width > 1024 || height > 1024)
        return fail<HICON>(reason({"icon size ", sizeText(width, height), " is too large"}));
    return addIcon(scaledIconImage(image, width, height), shared);
}

HBITMAP bitmapFromImage(codecs::BmpImage&& bmp, int cx, int cy, UINT fuLoad) {
    SurfaceFormat format = Display::instance().deviceFormat();
    const bool dibSection = (fuLoad & LR_CREATEDIBSECTION) != 0;
    if (fuLoad & LR_MONOCHROME)
        format = SurfaceFormat::Mono;
    else if (dibSection)
        format = SurfaceFormat::Rgb32;
    const int width = cx ? cx : bmp.width;
    const int height = cy ? cy : bmp.height;
    SurfacePtr surface = surfaceFromImage(std::move(bmp), width, height, format);
    if (!surface && bitmapSizeAllowed(width, height))
        return fail<HBITMAP>(reason({"not enough memory for a bitmap of ", sizeText(width, height)}));
    if (!surface)
        return fail<HBITMAP>(reason({"bitmap size ", sizeText(width, height), " is refused"}));
    HBITMAP handle = addBitmap(std::move(surface), dibSection && format == SurfaceFormat::Rgb32);
    return handle ? handle : fail<HBITMAP>("too many graphics objects");
}

HANDLE loadUncached(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    const bool fromFile = (fuLoad & LR_LOADFROMFILE) != 0;
    const bool shared = (fuLoad & LR_SHARED) != 0;
    if (type == IMAGE_ICON) {
        if (fromFile) {
            auto bytes = codecs::readFileBytes(name);
            if (!bytes)
                return fail<HICON>(bytes.error());
            return iconFromBytes(bytes.value(), cx, cy, fuLoad, shared);
        }
        if (!hInst) {
            HICON stock = IS_INTRESOURCE(name)
                              ? stockIcon(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)))
                              : nullptr;
            return stock ? stock : fail<HICON>(reason({"no stock icon ", nameText(name)}));
        }
        const std::span<const std::uint8_t> bytes = resourceBytes(hInst, name, RT_GROUP_ICON);
        return bytes.empty() ? nullptr : iconFromBytes(bytes, cx, cy, fuLoad, shared);
    }
    if (type == IMAGE_BITMAP) {
        if (fromFile) {
            auto decoded = codecs::decodeBmpFile(name);
            if (!decoded)
                return fail<HBITMAP>(decoded.error());
            return bitmapFromImage(std::move(decoded).value(), cx, cy, fuLoad);
        }
        const std::span<const std::uint8_t> bytes = resourceBytes(hInst, name, RT_BITMAP);
        if (bytes.empty())
            return nullptr;
        auto decoded = codecs::decodePackedDib(bytes);
        if (!decoded)
            return fail<HBITMAP>(decoded.error());
        return bitmapFromImage(std::move(decoded).value(), cx, cy, fuLoad);
    }
    return fail<HANDLE>("only bitmaps and icons can be loaded");
}

HANDLE loadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (!name)
        return fail<HANDLE>("no image name");
    if (cx < 0 || cy < 0)
        return fail<HANDLE>("negative image size");
    if ((fuLoad & LR_LOADFROMFILE) && IS_INTRESOURCE(name))
        return fail<HANDLE>("a file name is needed to load from a file");
    if (!(fuLoad & LR_SHARED))
        return loadUncached(hInst, name, type, cx, cy, fuLoad);

    // The entry is made first, so that no allocation follows the loaded image's.
    const auto [entry, added] = sharedImages().try_emplace(SharedKey{hInst, nameText(name), type, cx, cy});
    if (!added && HandleTable::instance().find(entry->second))
        return entry->second;
    HANDLE handle = loadUncached(hInst, name, type, cx, cy, fuLoad);
    if (handle)
        entry->second = handle;
    else if (added)
        sharedImages().erase(entry);
    return handle;
}

} // namespace

HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    t_problem.clear();
    try {
        return loadImage(hInst, name, type, cx, cy, fuLoad);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return fail<HANDLE>(reason({"not enough memory to load ", nameText(name)}));
    }
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    return static_cast<HICON>(LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

LPCSTR PlatformGetImageLoadProblem() {
    return t_problem.c_str();
}
