// The host's mimic window: a real window of the layer, as large as the mimic, on which the controller
// chain lives and draws. Its pixels are what the renderer saves.
#pragma once

#include <platform/Wnd.h>

#include <filesystem>
#include <string>

namespace mimic {

class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool valid() const { return m_wnd.GetSafeHwnd() != nullptr; }
    CWnd& wnd() { return m_wnd; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    CRect clientRect() const { return CRect(0, 0, m_width, m_height); }
    void resize(int width, int height);

    // The window's pixels as a PNG file, replaced as a whole or not at all: "" or the reason.
    std::string savePng(const std::filesystem::path& file) const;

private:
    CWnd m_wnd;
    int m_width;
    int m_height;
};

} // namespace mimic
