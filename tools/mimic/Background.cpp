#include "Background.h"

#include "CodePage.h"
#include "Pictures.h"

#include <platform/Icons.h>

namespace mimic {

std::string Background::load(const std::string& name, int width, int height) {
    const std::string path = pictureDirectory() + name;
    const HANDLE image =
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!image) {
        const std::string problem = PlatformGetImageLoadProblem();
        if (std::string missing = pictureProblem(name); !missing.empty())
            return missing;
        return "cannot stretch the picture " + ri32db::PrintableFromCp1252(name) + " over " +
               std::to_string(width) + " x " + std::to_string(height) + ": " + problem;
    }
    m_picture.DeleteObject();
    m_picture.Attach(image);
    return "";
}

void Background::paint(CDC& dc, const CRect& area) {
    dc.FillSolidRect(&area, RGB(255, 255, 255));
    if (!m_picture.GetSafeHandle())
        return;
    CDC source;
    if (!source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&m_picture);
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &source, area.left, area.top, SRCCOPY);
    source.SelectObject(old);
}

} // namespace mimic
