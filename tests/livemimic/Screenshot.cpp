#include "Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace livetest {
namespace {

std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

} // namespace

std::unique_ptr<XScreen> XScreen::open(const std::string& display, std::string& error) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        error = "cannot open the X display " + display;
        return nullptr;
    }
    return std::unique_ptr<XScreen>(new XScreen(d));
}

XScreen::~XScreen() {
    XCloseDisplay(static_cast<Display*>(m_display));
}

Image XScreen::grab(unsigned long window) {
    auto* d = static_cast<Display*>(m_display);
    XSync(d, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes))
        return {};
    const Window root = DefaultRootWindow(d);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
    XImage* shot = XGetImage(d, root, x, y, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shot)
        return {};
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col) {
            const unsigned long p = XGetPixel(shot, col, row);
            image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(col)] = (channel(p, shot->red_mask) << 16) |
                                                          (channel(p, shot->green_mask) << 8) |
                                                          channel(p, shot->blue_mask);
        }
    XDestroyImage(shot);
    return image;
}

} // namespace livetest
