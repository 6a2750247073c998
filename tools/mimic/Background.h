// What the host draws under the controller chain: white, and the mimic's background picture (a bitmap
// file in the picture directory, where the library finds the pictures of picture views) stretched over
// the whole mimic. Every repaint draws it first, inside
// the area being repainted.
#pragma once

#include <platform/DC.h>
#include <platform/GdiObjects.h>

#include <string>

namespace mimic {

class Background {
public:
    Background() = default;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Loads the picture file of that name from the picture directory (Pictures.h), scaled to width x
    // height: "" or the reason it cannot be shown.
    std::string load(const std::string& name, int width, int height);
    void paint(CDC& dc, const CRect& area);

private:
    CBitmap m_picture; // none: white only
};

} // namespace mimic
