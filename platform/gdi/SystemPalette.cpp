// The system palette of a palette display and how logical palettes are realised into it.
//
// Foreground realisation gives the palette every entry that is not static: the free entries are marked
// unused (their colours stay), then each logical entry in order either collapses onto an entry in use
// with exactly its colour, or takes the lowest free entry. PC_NOCOLLAPSE and PC_RESERVED entries never
// collapse; PC_EXPLICIT entries name a system index in their low word. Background realisation only
// takes entries still free. An entry that finds no room maps to the nearest colour in use. So an
// identity palette (entries equal to the system palette, statics without flags, the rest PC_NOCOLLAPSE)
// maps every index i to i.
#include "gdi/Display.h"
#include "gdi/LogicalPalette.h"

#include <limits>

namespace gdi {

const std::array<std::uint32_t, 20>& SystemPalette::staticColors() {
    static const std::array<std::uint32_t, 20> colors = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
        0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    return colors;
}

SystemPalette::SystemPalette() {
    reset();
}

void SystemPalette::reset() {
    m_use = SYSPAL_STATIC;
    m_colors.fill(0);
    placeStatics();
}

bool SystemPalette::isStatic(int index) const {
    switch (m_use) {
    case SYSPAL_NOSTATIC:
        return index == 0 || index == 255;
    case SYSPAL_NOSTATIC256:
        return false;
    default:
        return index < 10 || index >= 246;
    }
}

void SystemPalette::placeStatics() {
    for (int i = 0; i < 20; ++i) {
        const int index = staticIndex(i);
        if (isStatic(index))
            m_colors[static_cast<std::size_t>(index)] = staticColors()[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < 256; ++i)
        m_inUse[static_cast<std::size_t>(i)] = isStatic(i);
}

UINT SystemPalette::setUse(UINT use) {
    if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256)
        return SYSPAL_ERROR;
    const UINT previous = m_use;
    m_use = use;
    placeStatics();
    return previous;
}

std::uint8_t SystemPalette::nearestStatic(std::uint32_t rgb) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 20; ++i) {
        const int index = staticIndex(i);
        if (!isStatic(index))
            continue;
        const int d = colorDistance(rgb, m_colors[static_cast<std::size_t>(index)]);
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    if (bestDistance == std::numeric_limits<int>::max()) // no statics at all
        return nearestEntry(rgb);
    return static_cast<std::uint8_t>(best);
}

std::uint8_t SystemPalette::nearestEntry(std::uint32_t rgb) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 256; ++i) {
        const int d = colorDistance(rgb, m_colors[static_cast<std::size_t>(i)]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

UINT SystemPalette::realize(PaletteObject& palette, bool foreground) {
    if (foreground)
        for (int i = 0; i < 256; ++i)
            m_inUse[static_cast<std::size_t>(i)] = isStatic(i);

    std::vector<std::uint8_t> mapping(palette.entries.size(), 0);
    UINT placed = 0;
    int nextFree = 0;
    const auto takeFree = [&]() -> int {
        while (nextFree < 256 && m_inUse[static_cast<std::size_t>(nextFree)])
            ++nextFree;
        return nextFree < 256 ? nextFree : -1;
    };
    // Exact matches among the entries in use; lowest index first.
    const auto findExact = [&](std::uint32_t rgb) -> int {
        for (int i = 0; i < 256; ++i)
            if (m_inUse[static_cast<std::size_t>(i)] && m_colors[static_cast<std::size_t>(i)] == rgb)
                return i;
        return -1;
    };
    const auto nearestInUse = [&](std::uint32_t rgb) -> int {
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < 256; ++i) {
            if (!m_inUse[static_cast<std::size_t>(i)])
                continue;
            const int d = colorDistance(rgb, m_colors[static_cast<std::size_t>(i)]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };

    for (std::size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& e = palette.entries[i];
        if (e.peFlags & PC_EXPLICIT) {
            mapping[i] = e.peRed; // the low byte of the low word: a system index
            continue;
        }
        const std::uint32_t rgb = (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
        if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
            const int exact = findExact(rgb);
            if (exact >= 0) {
                mapping[i] = static_cast<std::uint8_t>(exact);
                continue;
            }
        }
        const int free = takeFree();
        if (free >= 0) {
            m_colors[static_cast<std::size_t>(free)] = rgb;
            m_inUse[static_cast<std::size_t>(free)] = true;
            mapping[i] = static_cast<std::uint8_t>(free);
            ++placed;
            continue;
        }
        mapping[i] = static_cast<std::uint8_t>(nearestInUse(rgb));
    }
    palette.setMapping(std::move(mapping));
    return placed;
}

} // namespace gdi
