#include "SymbolPictures.h"

#include "ViewAssets.h"

#include <platform/DC.h>
#include <platform/Display.h>
#include <platform/GdiObjects.h>
#include <platform/ImageList.h>
#include <platform/Wnd.h>

namespace symbolsheet {
namespace {

constexpr int kMargin = 4;
constexpr int kLarge = 32;
constexpr int kSmall = 16;
constexpr int kWidth = kMargin + kLarge + kMargin + kSmall + kMargin;
constexpr int kHeight = kMargin + kLarge + kMargin;

// A white picture of the sheet's size to draw one symbol on.
class Picture {
public:
    Picture() {
        CClientDC screen(nullptr);
        m_valid =
            m_dc.CreateCompatibleDC(&screen) && m_bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
        if (m_valid)
            m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~Picture() {
        if (m_pOld)
            m_dc.SelectObject(m_pOld);
    }
    bool valid() const { return m_valid && m_pOld; }
    CDC& dc() { return m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
    bool m_valid = false;
};

} // namespace

Written writeSymbolPictures(const std::filesystem::path& directory) {
    Written written;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    mimic::BuiltInSymbols symbols;
    for (const std::string& name : symbols.names()) {
        Picture picture;
        if (!picture.valid()) {
            written.error = "the layer cannot make a picture of " + std::to_string(kWidth) + " x " +
                            std::to_string(kHeight) + " pixels";
            return written;
        }
        picture.dc().FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
        symbols.Draw(&picture.dc(), name.c_str(), CPoint(kMargin, kMargin), ILD_TRANSPARENT, 0);
        symbols.Draw(&picture.dc(), name.c_str(),
                     CPoint(kMargin + kLarge + kMargin, kMargin + kLarge - kSmall), ILD_TRANSPARENT, 1);
        const std::filesystem::path file = directory / (name + ".png");
        if (!PlatformSaveDCPng(picture.dc().GetSafeHdc(), file.string().c_str())) {
            written.error = "cannot write " + file.string() + ": " + PlatformGetImageSaveProblem();
            return written;
        }
        written.files.push_back(file);
    }
    return written;
}

} // namespace symbolsheet
