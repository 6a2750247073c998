// Screenshots of a window as the X server shows it: the pixels of the root window where the window
// lies, read back with XGetImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace livetest {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top-down
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class XScreen {
public:
    static std::unique_ptr<XScreen> open(const std::string& display, std::string& error);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // What the screen shows of the window's area (window coordinates); empty when the window is
    // unknown.
    Image grab(unsigned long window);

private:
    explicit XScreen(void* display) : m_display(display) {}
    void* m_display;
};

} // namespace livetest
