#include "HostWindow.h"

#include <platform/Display.h>
#include <platform/Window.h>

namespace mimic {
namespace {

constexpr char kWindowClass[] = "DerOdeMimicHost";

bool registerWindowClass() {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = kWindowClass;
        return AfxRegisterClass(&wc) != 0;
    }();
    return registered;
}

} // namespace

HostWindow::HostWindow(int width, int height) : m_width(width), m_height(height) {
    if (registerWindowClass())
        m_wnd.CreateEx(0, kWindowClass, "mimic", WS_POPUP, 0, 0, width, height, nullptr, nullptr);
}

HostWindow::~HostWindow() {
    if (m_wnd.GetSafeHwnd())
        m_wnd.DestroyWindow();
}

void HostWindow::resize(int width, int height) {
    m_wnd.MoveWindow(0, 0, width, height, FALSE);
    m_width = width;
    m_height = height;
}

std::string HostWindow::savePng(const std::filesystem::path& file) const {
    if (PlatformSaveWindowPng(m_wnd.GetSafeHwnd(), file.string().c_str()))
        return "";
    return "cannot write " + file.string() + ": " + PlatformGetImageSaveProblem();
}

} // namespace mimic
