// Writing surfaces as PNG files, and why the last write failed.
#include "gdi/SurfacePng.h"

#include "gdi/ColorMapping.h"
#include "gdi/Display.h"

#include "codecs/PngCodec.h"

#include <platform/Display.h>

#include <span>
#include <vector>

namespace gdi {
namespace {

thread_local std::string t_problem;

// The area's pixels as 0x00RRGGBB rows (the top byte, where there is one, is not written), as the
// display shows them: a true-colour surface as it is, an 8-bit surface through a table of its 256
// values, or pixel by pixel on the simple pixel paths. Copies go to `copy`.
struct AreaPixels {
    std::span<const std::uint32_t> pixels;
    std::size_t stride = 0;
};

AreaPixels rgbOfArea(const Surface& surface, const gfx::IntRect& area, std::vector<std::uint32_t>& copy) {
    const auto nWidth = static_cast<std::size_t>(area.width());
    const auto nHeight = static_cast<std::size_t>(area.height());
    // Reads outside the surface give black, as the pixel accessor gives them.
    if (Display::instance().simplePixelPaths() || surface.pixels.bounds().intersected(area) != area) {
        copy.resize(nWidth * nHeight);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                copy[static_cast<std::size_t>(y) * nWidth + static_cast<std::size_t>(x)] =
                    rgbOfPixel(surface.format, surface.pixels.pixel(area.left + x, area.top + y));
        return {copy, nWidth};
    }
    if (surface.pixels.format() == gfx::PixelFormat::Rgb32) {
        const auto nStride = static_cast<std::size_t>(surface.width());
        const std::uint32_t* first = surface.pixels.row32(area.top).data() + area.left;
        return {{first, nStride * (nHeight - 1) + nWidth}, nStride};
    }
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i)
        table[i] = rgbOfPixel(surface.format, i);
    copy.resize(nWidth * nHeight);
    for (int y = 0; y < area.height(); ++y) {
        std::uint32_t* out = copy.data() + static_cast<std::size_t>(y) * nWidth;
        const std::uint8_t* in = surface.pixels.row8(area.top + y).data() + area.left;
        for (std::size_t x = 0; x < nWidth; ++x)
            out[x] = table[in[x]];
    }
    return {copy, nWidth};
}

} // namespace

BOOL failImageSave(std::string reason) {
    t_problem = std::move(reason);
    return FALSE;
}

BOOL saveSurfacePng(const Surface& surface, const gfx::IntRect& area, LPCSTR path) {
    if (!path)
        return failImageSave("no file name");
    if (area.empty())
        return failImageSave("there are no pixels to save");
    std::vector<std::uint32_t> copy;
    const AreaPixels rgb = rgbOfArea(surface, area, copy);
    codecs::PngSource source;
    source.width = area.width();
    source.height = area.height();
    source.pixels = rgb.pixels;
    source.stride = rgb.stride;
    const codecs::Status written = codecs::writePngFile(path, source);
    if (!written.ok())
        return failImageSave(written.error());
    t_problem.clear();
    return TRUE;
}

} // namespace gdi

LPCSTR PlatformGetImageSaveProblem() {
    return gdi::t_problem.c_str();
}
