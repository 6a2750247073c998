#include "gdi/StockIcons.h"

#include "gdi/Display.h"
#include "gdi/IconObject.h"

#include "codecs/IcoDecoder.h"

#include <platform/Resources.h>

#include <cstring>
#include <map>

// The layer's generated resource table; weak, so the layer links (and falls back to drawn icons)
// while no table is built into it.
extern const PLATFORM_RESOURCE g_PlatformResources[] __attribute__((weak));
extern const int g_PlatformResourceCount __attribute__((weak));

namespace gdi {
namespace {

constexpr unsigned kFirstStockIcon = 32512; // IDI_APPLICATION
constexpr unsigned kLastStockIcon = 32517;  // IDI_WINLOGO

bool isGroupIcon(LPCSTR type) {
    return IS_INTRESOURCE(type) && reinterpret_cast<std::uintptr_t>(type) == 14;
}

// A window with a title bar and four coloured panes: what a stock icon looks like without resources.
IconImageData drawnStockIcon() {
    constexpr int n = 32;
    std::vector<std::uint32_t> pixels(n * n, 0);
    std::vector<std::uint8_t> mask(n * n, 1);
    const std::uint32_t panes[4] = {0xFFE03020, 0xFF20A040, 0xFF2050D0, 0xFFF0C000};
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            std::uint32_t c = 0xFFFFFFFF;
            if (x == 2 || x == 29 || y == 2 || y == 29)
                c = 0xFF000000; // frame
            else if (y < 8)
                c = 0xFF000080; // title bar
            else if (x >= 5 && x <= 26 && y >= 11 && y <= 26 && x != 15 && x != 16 && y != 18 && y != 19)
                c = panes[(x > 15 ? 1 : 0) + (y > 18 ? 2 : 0)];
            pixels[static_cast<std::size_t>(y * n + x)] = c & 0x00FFFFFF;
            mask[static_cast<std::size_t>(y * n + x)] = 0;
        }
    return iconImageFromPixels(n, n, pixels, mask, false);
}

} // namespace

std::span<const std::uint8_t> platformIconGroup(unsigned id) {
    if (!g_PlatformResources || !&g_PlatformResourceCount)
        return {};
    for (int i = 0; i < g_PlatformResourceCount; ++i) {
        const PLATFORM_RESOURCE& r = g_PlatformResources[i];
        if (r.id == id && isGroupIcon(r.type) && r.data)
            return {static_cast<const std::uint8_t*>(r.data), r.size};
    }
    return {};
}

HICON stockIcon(unsigned id) {
    if (id < kFirstStockIcon || id > kLastStockIcon)
        return nullptr;
    static std::map<unsigned, HICON> cache;
    if (auto it = cache.find(id); it != cache.end() && HandleTable::instance().find(it->second))
        return it->second;
    IconImageData image;
    const std::span<const std::uint8_t> group = platformIconGroup(id);
    auto decoded = codecs::decodeIcon(group, 32, 32, Display::instance().bitsPerPixel());
    if (!group.empty() && decoded) {
        const codecs::IconImage& icon = decoded.value();
        const bool alpha = icon.bitCount == 32;
        image = scaledIconImage(iconImageFromPixels(icon.width, icon.height, icon.pixels, icon.mask, alpha),
                                32, 32);
    } else {
        image = drawnStockIcon();
    }
    HICON handle = addIcon(std::move(image), true);
    cache[id] = handle;
    return handle;
}

} // namespace gdi
