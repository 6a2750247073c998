#include "Background.h"

#include <platform/Icons.h>
#include <platform/Profile.h>

#include <array>

namespace mimic {

std::string pictureDirectory() {
    std::array<char, 4096> buffer{};
    GetPrivateProfileString("Install", "QOApplPicDir", "", buffer.data(), static_cast<DWORD>(buffer.size()),
                            "VIZU.INI");
    return buffer.data();
}

std::string Background::load(const std::string& directory, const std::string& name, int width, int height) {
    if (directory.empty())
        return "the background picture " + name +
               " needs the picture directory: QOApplPicDir in section Install of VIZU.INI in the Windows "
               "directory (WINDIR)";
    const std::string path = directory + name;
    const HANDLE image =
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!image)
        return "cannot show the background picture " + path + ": " + PlatformGetImageLoadProblem();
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
