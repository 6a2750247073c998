// Writing surfaces as PNG files, and why the last write failed.
#include "gdi/SurfacePng.h"

#include "gdi/ColorMapping.h"

#include "codecs/PngCodec.h"

#include <platform/Display.h>

#include <vector>

namespace gdi {
namespace {

thread_local std::string t_problem;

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
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(area.width()) * area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            rgb[static_cast<std::size_t>(y) * area.width() + x] =
                rgbOfPixel(surface.format, surface.pixels.pixel(area.left + x, area.top + y));
    codecs::PngSource source;
    source.width = area.width();
    source.height = area.height();
    source.pixels = rgb;
    source.stride = static_cast<std::size_t>(area.width());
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
