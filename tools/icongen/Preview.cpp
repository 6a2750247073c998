#include "Preview.h"

#include "AtomicFile.h"
#include "Palette.h"

#include <algorithm>
#include <array>
#include <png.h>
#include <stdexcept>
#include <string>

namespace icongen {

namespace {

constexpr int kZoom = 4;
constexpr int kGap = 8;
constexpr int kDigitZoom = 3;
constexpr Rgb kSheet{0xF0, 0xF0, 0xF0};
constexpr std::array<Rgb, 3> kBackgrounds{{{0xFF, 0xFF, 0xFF}, {0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x80}}};

// Digits 3 wide and 5 high, one row per 3 bits, for the ids heading each row.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
constexpr int kIdWidth = 5 * 4 * kDigitZoom; // room for five digits

class Canvas {
public:
    Canvas(int width, int height) : m_image{width, height, std::vector<std::uint8_t>(width * height * 3)} {
        fill(0, 0, width, height, kSheet);
    }

    void put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) {
            return;
        }
        std::uint8_t* p = &m_image.rgb[(static_cast<std::size_t>(y) * m_image.width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void fill(int x, int y, int w, int h, Rgb c) {
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                put(x + i, y + j, c);
            }
        }
    }
    RgbImage take() { return std::move(m_image); }

private:
    RgbImage m_image;
};

// Draws the image with every `step`-th source pixel scaled by `zoom`; transparent pixels show the
// background, or a checkerboard when no background is given.
void drawImage(Canvas& canvas, int x0, int y0, const PixelMap& image, int step, int zoom,
               const Rgb* background) {
    const auto& palette = standardPalette();
    for (int y = 0; y < image.height / step; ++y) {
        for (int x = 0; x < image.width / step; ++x) {
            const int index = image.at(x * step, y * step);
            for (int j = 0; j < zoom; ++j) {
                for (int i = 0; i < zoom; ++i) {
                    const int px = x * zoom + i;
                    const int py = y * zoom + j;
                    Rgb c = ((px / 4 + py / 4) % 2) ? Rgb{0xCC, 0xCC, 0xCC} : Rgb{0xFF, 0xFF, 0xFF};
                    if (index != PixelMap::kTransparent) {
                        c = palette[index].rgb;
                    } else if (background) {
                        c = *background;
                    }
                    canvas.put(x0 + px, y0 + py, c);
                }
            }
        }
    }
}

void drawNumber(Canvas& canvas, int x, int y, unsigned number) {
    for (const char digit : std::to_string(number)) {
        const auto& rows = kDigits[digit - '0'];
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (rows[r] & (4 >> c)) {
                    canvas.fill(x + c * kDigitZoom, y + r * kDigitZoom, kDigitZoom, kDigitZoom, {0, 0, 0});
                }
            }
        }
        x += 4 * kDigitZoom;
    }
}

bool hasHalfView(const PixelMap& image) {
    return image.width >= 32 && image.height >= 32;
}

int cellWidth(const PixelMap& image) {
    int width = image.width * kZoom + kGap;
    if (hasHalfView(image)) {
        width += image.width / 2 * kZoom + kGap;
    }
    return width + static_cast<int>(kBackgrounds.size()) * (image.width + kGap);
}

std::vector<const IconResource*> iconsOf(const Manifest& manifest) {
    std::vector<const IconResource*> icons;
    for (const Resource& resource : manifest.resources) {
        if (const auto* icon = std::get_if<IconResource>(&resource)) {
            icons.push_back(icon);
        }
    }
    return icons;
}

} // namespace

RgbImage renderContactSheet(const Manifest& manifest) {
    const std::vector<const IconResource*> icons = iconsOf(manifest);
    int width = 1;
    int height = kGap;
    for (const IconResource* icon : icons) {
        int rowWidth = kGap + kIdWidth + kGap;
        int rowHeight = 5 * kDigitZoom;
        for (const PixelMap& image : icon->images) {
            rowWidth += cellWidth(image);
            rowHeight = std::max(rowHeight, image.height * kZoom);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + kGap;
    }

    Canvas canvas(width, height);
    int y = kGap;
    for (const IconResource* icon : icons) {
        drawNumber(canvas, kGap, y, icon->id);
        int x = kGap + kIdWidth + kGap;
        int rowHeight = 5 * kDigitZoom;
        for (const PixelMap& image : icon->images) {
            drawImage(canvas, x, y, image, 1, kZoom, nullptr);
            x += image.width * kZoom + kGap;
            if (hasHalfView(image)) {
                drawImage(canvas, x, y, image, 2, kZoom, nullptr);
                x += image.width / 2 * kZoom + kGap;
            }
            for (const Rgb& background : kBackgrounds) {
                drawImage(canvas, x, y, image, 1, 1, &background);
                x += image.width + kGap;
            }
            rowHeight = std::max(rowHeight, image.height * kZoom);
        }
        y += rowHeight + kGap;
    }
    return canvas.take();
}

void writePng(const std::filesystem::path& file, const RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr)) {
        throw std::runtime_error("cannot encode " + file.string() + ": " + png.message);
    }
    std::vector<char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr)) {
        throw std::runtime_error("cannot encode " + file.string() + ": " + png.message);
    }
    writeFileAtomically(file, std::string_view(bytes.data(), size));
}

} // namespace icongen
