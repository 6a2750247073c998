#include "Showcase.h"

#include "Layout.h"
#include "Lettering.h"
#include "Sections.h"

#include <platform/Display.h>

#include <system_error>

namespace showcase {

namespace {

// The symbol list takes its directory as a plain prefix of file names.
std::string symbolDirectory(const Options& options) {
    std::string dir = (options.symbolDir.empty() ? options.outDir / "symbols" : options.symbolDir).string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string writePng(Canvas& canvas, const std::filesystem::path& file) {
    if (PlatformSaveDCPng(canvas.dc(), file.string().c_str()))
        return "";
    return "cannot write " + file.string() + ": " + PlatformGetImageSaveProblem();
}

} // namespace

std::string drawShowcase(Canvas& canvas, const Options& options, std::vector<std::string>& warnings) {
    if (PlatformGetDisplayMode() != PLATFORM_DISPLAY_TRUECOLOR &&
        !PlatformSetDisplayMode(PLATFORM_DISPLAY_TRUECOLOR))
        return "cannot set the true-colour display";
    CDC& dc = canvas.dc();
    Lettering lettering(dc);
    lettering.title(dc, CPoint(kMargin, 16), "DerOde: drawing on the platform stand-in");
    lettering.caption(
        dc, CPoint(kMargin, 46),
        "Every pixel below was drawn through the graphics layer's public calls and the library's "
        "symbol list, then saved with PlatformSaveDCPng.");

    if (std::string warning = drawSymbols(dc, lettering, symbolDirectory(options)); !warning.empty())
        warnings.push_back(std::move(warning));
    drawLines(dc, lettering);
    drawPens(dc, lettering);
    drawSelectionTint(dc, lettering);
    drawTrackers(dc, lettering);
    drawRasterOperations(dc, lettering);
    drawText(dc, lettering);
    return drawPictureOnDisplays(dc, lettering, options.picture);
}

Outcome renderShowcase(const Options& options) {
    Outcome outcome;
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
        outcome.error = "cannot create the output directory " + options.outDir.string() + ": " + ec.message();
        return outcome;
    }
    Canvas canvas(kCanvasWidth, kCanvasHeight, kPageColour);
    if (!canvas.valid()) {
        outcome.error = "cannot make a drawing surface of " + std::to_string(kCanvasWidth) + " x " +
                        std::to_string(kCanvasHeight) + " pixels";
        return outcome;
    }
    if (outcome.error = drawShowcase(canvas, options, outcome.warnings); !outcome.error.empty())
        return outcome;
    const std::filesystem::path file = options.outDir / kPictureFileName;
    if (outcome.error = writePng(canvas, file); !outcome.error.empty())
        return outcome;
    outcome.ok = true;
    outcome.file = file;
    return outcome;
}

} // namespace showcase
