// What the host draws under the controller chain: white, and the mimic's background picture (a bitmap
// file in the picture directory) stretched over the whole mimic. Every repaint draws it first, inside
// the area being repainted.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <string>

namespace mimic {

// The application picture directory: the setting QOApplPicDir of section Install in VIZU.INI (in the
// Windows directory), the one the library's picture views read; empty when it is not set.
std::string pictureDirectory();

class Background {
public:
    Background() = default;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Loads directory + name, scaled to width x height: "" or the reason it cannot be shown.
    std::string load(const std::string& directory, const std::string& name, int width, int height);
    void paint(CDC& dc, const CRect& area);

private:
    CBitmap m_picture; // none: white only
};

} // namespace mimic
