// The display the layer pretends to drive: true colour, or 256 colours through a hardware palette
// with the platform's static colours; its size; the screen surface; the system palette.
#pragma once

#include "gdi/Surface.h"

#include <platform/Gdi.h>

#include <array>
#include <cstdint>

namespace gdi {

struct PaletteObject;

class SystemPalette {
public:
    SystemPalette();

    // The platform's 20 static colours: 10 at the start of the system palette, 10 at its end.
    static const std::array<std::uint32_t, 20>& staticColors(); // 0x00RRGGBB
    static int staticIndex(int i) { return i < 10 ? i : 236 + i; }

    std::uint32_t color(int index) const { return m_colors[static_cast<std::size_t>(index & 0xFF)]; }
    const std::array<std::uint32_t, 256>& colors() const { return m_colors; }
    bool isStatic(int index) const;

    UINT use() const { return m_use; }
    // Changes the static-colour use; every entry that is not static becomes free. Returns the old use.
    UINT setUse(UINT use);

    // The static colour nearest to an RGB colour (0x00RRGGBB): how explicit colours show.
    std::uint8_t nearestStatic(std::uint32_t rgb) const;
    std::uint8_t nearestEntry(std::uint32_t rgb) const;

    // Maps the palette's entries into the system palette (see Palettes.cpp); returns how many entries
    // took a system entry of their own.
    UINT realize(PaletteObject& palette, bool foreground);

    void reset();

private:
    void placeStatics();

    std::array<std::uint32_t, 256> m_colors{};
    std::array<bool, 256> m_inUse{};
    UINT m_use = SYSPAL_STATIC;
};

enum class DisplayMode { TrueColor, Palette256 };

class Display {
public:
    static Display& instance();

    DisplayMode mode() const { return m_mode; }
    bool hasPalette() const { return m_mode == DisplayMode::Palette256; }
    // Setting a mode starts the screen and the system palette afresh.
    void setMode(DisplayMode mode);

    int width() const { return m_width; }
    int height() const { return m_height; }
    void setSize(int width, int height);

    // The format of the screen and of bitmaps compatible with it.
    SurfaceFormat deviceFormat() const {
        return hasPalette() ? SurfaceFormat::Indexed8 : SurfaceFormat::Rgb32;
    }
    int bitsPerPixel() const { return hasPalette() ? 8 : 32; }

    // Made when first drawn on (white), remade on a change of mode or size.
    const SurfacePtr& screen();

    SystemPalette& systemPalette() { return m_palette; }

    // Pixel conversions (loading images, transfers between formats) by their simple per-pixel twins
    // instead of the row-wise forms, so that tests can compare the two.
    bool simplePixelPaths() const { return m_simplePixelPaths; }
    void setSimplePixelPaths(bool simple) { m_simplePixelPaths = simple; }

    static constexpr int kDefaultWidth = 1600;
    static constexpr int kDefaultHeight = 1200;
    static constexpr int kMaxSide = 16384;

private:
    Display() = default;

    DisplayMode m_mode = DisplayMode::TrueColor;
    int m_width = kDefaultWidth;
    int m_height = kDefaultHeight;
    SurfacePtr m_screen;
    SystemPalette m_palette;
    bool m_simplePixelPaths = false;
};

} // namespace gdi
